// Listeners subscribed and ended on several threads while others switch languages and reload
// files, and listeners switch language themselves. Run under ThreadSanitizer by the test
// script: a listener called after its subscription ended, or two calls at once, is a race
// on plain data that it reports.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "parvox/LanguageManager.h"
#include "support/ProjectText.h"
#include "support/TempDir.h"
#include "support/TestHost.h"

namespace parvox::testing {
namespace {

const std::string kEnDe =
    ProjectText({"[settings]", "primarylanguage=en", "[languages]", "id=en", "id=de", "[entries]",
                 "text_id=Exit", "text_en=", "text_de=Beenden"});
const std::string kFrDe =
    ProjectText({"[settings]", "primarylanguage=fr", "[languages]", "id=fr", "id=de", "[entries]",
                 "text_id=Exit", "text_fr=Quitter", "text_de=Ende"});

// What one short-lived listener touches: freed right after its subscription ends, so that a
// late call is a use after free as well as a race.
struct ListenerState {
    long calls = 0;
    bool ended = false;
};

TEST(ListenerStressTest, SubscriptionsComeAndGoWhileThreadsSwitch) {
    TestHost host;
    host.resources.AddRawData(TResourceName(u"PARVOXLANGSTRESS"), kEnDe);
    TLanguageManager manager;
    TempDir dir;
    const String file = FromUtf8(dir.Write("frde.lng", kFrDe).string());

    // Written by every listener without atomics: calls are never concurrent.
    long allCalls = 0;
    std::atomic<int> invalid{0};
    TLanguage* last = nullptr;
    TLanguageSubscription permanent = manager.Subscribe([&](const TLanguageChange& change) {
        ++allCalls;
        last = change.language;
        const String exit = manager.Get(u"Exit");
        if (exit != u"Exit" && exit != u"Beenden" && exit != u"Quitter" && exit != u"Ende") {
            ++invalid;
        }
        // Now and then a listener switches back to English from inside the notification.
        if (allCalls % 97 == 0) manager.SetLanguage(u"en");
    });

    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t) {
        threads.emplace_back([&, t] {
            const char16_t* ids[] = {u"de", u"fr", u"en"};
            for (int i = 0; i < 3000; ++i) {
                manager.SetLanguage(ids[(i + t) % 3]);
                if (t == 0 && i % 100 == 0) manager.LoadFromFile(file);
            }
        });
    }
    for (int t = 0; t < 2; ++t) {
        threads.emplace_back([&] {
            while (!stop.load(std::memory_order_relaxed)) {
                auto state = std::make_unique<ListenerState>();
                ListenerState* s = state.get();
                TLanguageSubscription sub =
                    manager.Subscribe([&allCalls, s](const TLanguageChange&) {
                        ++allCalls;
                        if (s->ended) std::abort();
                        ++s->calls;
                    });
                std::this_thread::yield();
                sub.Reset();  // waits for a call running on another thread
                s->ended = true;
                state.reset();
            }
        });
    }
    threads[0].join();
    threads[1].join();
    stop = true;
    threads[2].join();
    threads[3].join();

    EXPECT_EQ(invalid.load(), 0);
    EXPECT_GT(allCalls, 0);
    // Every change was told, the last one last.
    EXPECT_EQ(last, manager.CurrentLanguage());
}

}  // namespace
}  // namespace parvox::testing
