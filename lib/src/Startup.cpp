// The library's start-up and shut-down. The process-wide objects are created here in order
// and freed in the reverse order; each new one adds one line to each function.
#include "parvox/detail/Startup.h"

#include "parvox/LanguageCatalogue.h"
#include "parvox/LanguageManager.h"

namespace parvox::detail {

namespace {

// How many LibraryInit objects are alive. Zero-initialised before any constructor runs.
int gInitCount = 0;

template <class T>
void Release(T*& object) {
    delete object;
    object = nullptr;
}

void StartUp() {
    LanguageList = new TLanguageList(true);
    LanguageManager = new TLanguageManager();
}

void ShutDown() {
    Release(LanguageManager);
    Release(LanguageList);
}

}  // namespace

LibraryInit::LibraryInit() {
    if (gInitCount++ == 0) StartUp();
}

LibraryInit::~LibraryInit() {
    if (--gInitCount == 0) ShutDown();
}

}  // namespace parvox::detail
