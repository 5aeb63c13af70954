// The Qt bridge in one include: the tree walk, the QTranslator, the automatic retranslator,
// Qt's own texts and the layout check.
// Link Parvox::qtbridge.
#pragma once

#include "parvox/qtbridge/AutoRetranslator.h"
#include "parvox/qtbridge/LayoutCheck.h"
#include "parvox/qtbridge/QtTranslations.h"
#include "parvox/qtbridge/Translator.h"
#include "parvox/qtbridge/TreeTranslator.h"
