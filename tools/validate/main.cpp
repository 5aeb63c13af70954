// parvox-validate FILE...: reads each project file as the language manager reads an embedded
// project and reports each one that does not read, as "FILE: MESSAGE" on stderr with the
// reader's message. parvox_add_resources runs it at build time, so that a broken project
// fails the build instead of leaving the application untranslated.
//
// Exit status: 0 when every file reads, 1 when one does not (or cannot be opened), 2 on a
// usage error.
#include <exception>
#include <iostream>
#include <optional>
#include <string>

#include "parvox/Project.h"
#include "parvox/Streams.h"

namespace {

// Why `file` does not read as a project; nothing when it does.
std::optional<std::string> Problem(const std::string& file) {
    try {
        parvox::TMemoryStream stream;
        stream.LoadFromFile(file);
        parvox::TProject project(stream);
        return std::nullopt;
    } catch (const parvox::Exception& e) {
        return parvox::ToUtf8(e.Message());
    } catch (const std::exception& e) {
        return e.what();
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: parvox-validate FILE...\n";
        return 2;
    }
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string file = argv[i];
        const std::optional<std::string> problem = Problem(file);
        if (!problem) continue;
        std::cerr << file << ": " << *problem << "\n";
        status = 1;
    }
    return status;
}
