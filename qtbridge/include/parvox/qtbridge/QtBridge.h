// The Qt bridge in one include: the tree walk, the QTranslator and the automatic retranslator.
// Link Parvox::qtbridge.
#pragma once

#include "parvox/qtbridge/AutoRetranslator.h"
#include "parvox/qtbridge/Translator.h"
#include "parvox/qtbridge/TreeTranslator.h"
