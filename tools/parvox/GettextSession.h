// The one way into GNU libgettextpo: a call into the library at a time, its errors collected
// for the caller, and files in memory for a library that opens files by name.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>

#include <gettext-po.h>

namespace parvox::tool {

struct FileCloser {
    void operator()(po_file_t file) const { po_file_free(file); }
};
using PoFile = std::unique_ptr<std::remove_pointer_t<po_file_t>, FileCloser>;
struct IteratorCloser {
    void operator()(po_message_iterator_t iterator) const { po_message_iterator_free(iterator); }
};
using PoIterator = std::unique_ptr<std::remove_pointer_t<po_message_iterator_t>, IteratorCloser>;
struct CharFree {
    void operator()(char* p) const { std::free(p); }
};
// A string that libgettextpo allocated for the caller.
using CString = std::unique_ptr<char, CharFree>;

// What libgettextpo reported during a session; warnings are not kept.
struct GettextErrors {
    std::int64_t count = 0;
    std::int64_t line = 0;  // of the first error; 0 when none was given
    std::string text;       // the first error, on one line
};

// GettextSession: libgettextpo reports through a handler that it keeps in global state, so a
// session holds one process-wide lock for as long as it lives: sessions on any threads run
// one after another, and the handler writes to the errors of the one that runs. Every call
// into the library, and the freeing of what it returned, happens within a session. The
// handler returns even from a fatal error ("found N fatal errors" closes a failed read):
// libgettextpo then returns what it has, which the caller refuses; unwinding through the
// library instead would leak its open file.
class GettextSession {
public:
    GettextSession();
    ~GettextSession();
    GettextSession(const GettextSession&) = delete;
    GettextSession& operator=(const GettextSession&) = delete;

    // Read(): `text` parsed as a PO file; null when libgettextpo cannot open it. Its syntax
    // errors go to Errors().
    PoFile Read(std::string_view text);
    // The same, freeing `text` once libgettextpo has its own copy, before the parse.
    PoFile Read(std::string&& text);
    // Write(): the PO text of `file`; libgettextpo's errors go to Errors(). Raises Exception
    // when the text cannot be held in memory.
    std::string Write(po_file_t file);

    const GettextErrors& Errors() const { return errors_; }

private:
    std::unique_lock<std::mutex> lock_;
    GettextErrors errors_;
};

}  // namespace parvox::tool
