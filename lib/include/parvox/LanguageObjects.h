// The language data of the library: the catalogue, projects and project text.
#pragma once

#include "parvox/LanguageCatalogue.h"
#include "parvox/Project.h"
