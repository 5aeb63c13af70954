// The walk's visiting order, and trees deeper than a thread's stack would allow a recursive
// walk to go.
#include <gtest/gtest.h>
#include <pthread.h>

#include <functional>
#include <memory>
#include <vector>

#include "parvox/LanguageManager.h"
#include "support/ProjectText.h"
#include "support/TestComponents.h"
#include "support/TestHost.h"

namespace parvox::testing {
namespace {

class WalkOrderTest : public ::testing::Test {
protected:
    WalkOrderTest() {
        host.resources.AddRawData(
            TResourceName(u"PARVOXLANGTEST"),
            ProjectText({"[settings]", "primarylanguage=de", "[languages]", "id=de", "[entries]",
                         "text_id=Exit", "text_de=Beenden"}));
        manager = std::make_unique<TLanguageManager>();
    }
    TestHost host;
    std::unique_ptr<TLanguageManager> manager;
};

TEST_F(WalkOrderTest, PropertiesInTableOrderThenOwnedComponents) {
    TTestControl form(nullptr);
    auto* first = new TTestControl(&form);
    auto* second = new TTestControl(&form);
    auto* grandchild = new TTestControl(first);
    TNested next;
    form.caption = u"form";
    form.font->caption = u"font";
    form.font->next = &next;
    next.caption = u"next";
    form.AddItem(u"item 1");
    form.AddItem(u"item 2");
    form.ref = second;  // reached through the property before the owned components
    first->caption = u"first";
    second->caption = u"second";
    grandchild->caption = u"grandchild";

    std::vector<String> log;
    captionLog = &log;
    manager->Translate(&form);
    captionLog = nullptr;
    // Caption, Font (and on through Next), Items in order, Ref; then the owned components,
    // each with its own subtree before the next; `second` was walked already.
    EXPECT_EQ(log, (std::vector<String>{u"form", u"font", u"next", u"item 1", u"item 2", u"second",
                                        u"first", u"grandchild"}));
}

// Runs `body` on a thread whose stack is `bytes` large, as worker threads often have.
void RunWithStack(std::size_t bytes, std::function<void()> body) {
    pthread_attr_t attr;
    ASSERT_EQ(pthread_attr_init(&attr), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attr, bytes), 0);
    pthread_t thread;
    auto run = [](void* arg) -> void* {
        (*static_cast<std::function<void()>*>(arg))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attr, run, &body), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
}

constexpr int kDepth = 40'000;

TEST_F(WalkOrderTest, ChainOfOwnedComponentsDeeperThanTheStack) {
    TTestControl root(nullptr);
    std::vector<TTestControl*> chain;
    TComponent* owner = &root;
    for (int i = 0; i < kDepth; ++i) {
        chain.push_back(new TTestControl(owner));
        chain.back()->caption = u"Exit";
        owner = chain.back();
    }
    RunWithStack(256 * 1024, [&] { manager->Translate(&root); });
    EXPECT_EQ(chain.front()->caption, u"Beenden");
    EXPECT_EQ(chain.back()->caption, u"Beenden");
    // Freed from the deepest up, so that no destructor recurses through the whole chain.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) delete *it;
}

TEST_F(WalkOrderTest, ChainOfObjectPropertiesDeeperThanTheStack) {
    TTestControl root(nullptr);
    std::vector<std::unique_ptr<TNested>> chain;
    TNested* last = root.font.get();
    for (int i = 0; i < kDepth; ++i) {
        chain.push_back(std::make_unique<TNested>());
        chain.back()->caption = u"Exit";
        last->next = chain.back().get();
        last = chain.back().get();
    }
    RunWithStack(256 * 1024, [&] { manager->Translate(&root); });
    EXPECT_EQ(chain.front()->caption, u"Beenden");
    EXPECT_EQ(chain.back()->caption, u"Beenden");
}

}  // namespace
}  // namespace parvox::testing
