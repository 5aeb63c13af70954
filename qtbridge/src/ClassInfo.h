// What the walk needs to know of a class, worked out once per meta-object.
#pragma once

#include <QMetaProperty>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "TextMemory.h"

class QAction;

namespace parvox::qtbridge::detail {

// The item APIs the walk knows.
enum class ItemKind : std::uint8_t {
    None,
    ComboBox,
    ListWidget,
    TreeWidget,
    TableWidget,
    TabBar,
    ToolBox
};

// One translatable property of a class: read and written through its Qt class's own accessors
// when the property is one of Qt's that the table in ClassInfo.cpp knows, else through the
// meta-object (a QVariant each way).
struct PropAccess {
    Prop prop;
    QMetaProperty meta;
    QString (*get)(QObject*) = nullptr;
    void (*set)(QObject*, const QString&) = nullptr;

    QString Read(QObject* obj) const {
        return get != nullptr ? get(obj) : meta.read(obj).toString();
    }
    void Write(QObject* obj, const QString& value) const {
        if (set != nullptr) {
            set(obj, value);
        } else {
            meta.write(obj, value);
        }
    }
};

struct ClassInfo {
    bool ignored = false;  // the application excluded the class or a base of it
    bool widget = false;
    bool action = false;
    bool shared = false;  // an action or a menu: reachable on more than one path
    bool toolButton = false;
    bool abstractButton = false;
    bool toolBox = false;
    // A tool bar's or dock widget's action that shows and hides it; nullptr for other classes.
    QAction* (*toggleAction)(QObject*) = nullptr;
    ItemKind items = ItemKind::None;
    // The translatable properties the class declares readable, writable and of type QString,
    // in Prop order.
    std::vector<PropAccess> props;
};

// The classes met so far, and the application's excluded ones.
class ClassTable {
public:
    // Of(): the information of `meta`'s class; the reference stays valid until the next
    // Ignore() or ClearIgnored().
    const ClassInfo& Of(const QMetaObject* meta) {
        if (meta == lastMeta_) return *lastInfo_;
        auto it = infos_.find(meta);
        if (it == infos_.end()) it = infos_.emplace(meta, Make(*meta)).first;
        lastMeta_ = meta;
        lastInfo_ = it->second.get();
        return *lastInfo_;
    }

    void Ignore(const QMetaObject& cls);
    void ClearIgnored();

private:
    std::unique_ptr<ClassInfo> Make(const QMetaObject& meta) const;
    void Forget();

    std::vector<const QMetaObject*> ignored_;
    std::unordered_map<const QMetaObject*, std::unique_ptr<ClassInfo>> infos_;
    const QMetaObject* lastMeta_ = nullptr;
    const ClassInfo* lastInfo_ = nullptr;
};

}  // namespace parvox::qtbridge::detail
