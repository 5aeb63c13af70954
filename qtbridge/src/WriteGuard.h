// Whether an object outlived the writes of its visit.
#pragma once

#include <QObject>
#include <QPointer>

namespace parvox::qtbridge::detail {

// A write may run any code of the application (the slots of a change signal, an event filter,
// a change event), and that code may delete the object written, its parents or its siblings.
// The guard starts watching at the first write, so an object that is only read costs nothing.
class WriteGuard {
public:
    explicit WriteGuard(QObject* obj) : obj_(obj) {}
    WriteGuard(const WriteGuard&) = delete;
    WriteGuard& operator=(const WriteGuard&) = delete;

    // BeforeWrite(): call before each write to the object.
    void BeforeWrite() {
        if (!wrote_) {
            watched_ = obj_;
            wrote_ = true;
        }
    }
    // Gone(): a write destroyed the object; nothing of it may be touched any more.
    bool Gone() const { return wrote_ && watched_.isNull(); }

private:
    QObject* obj_;
    QPointer<QObject> watched_;
    bool wrote_ = false;
};

}  // namespace parvox::qtbridge::detail
