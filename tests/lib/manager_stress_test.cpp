// Readers on four threads while the main thread switches languages and reloads files. Run
// under ThreadSanitizer by the test script; every answer must be a translation or the source.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>
#include <vector>

#include "parvox/LanguageManager.h"
#include "support/ProjectText.h"
#include "support/TempDir.h"
#include "support/TestHost.h"

namespace parvox::testing {
namespace {

// The embedded project in en and de; the empty English text of "Exit" makes an English lookup give
// the source back, which is why "Exit" is in the accepted answers.
const std::string kEmbedded =
    ProjectText({"[settings]", "primarylanguage=en", "[languages]", "id=en", "id=de", "[entries]",
                 "text_id=Exit", "text_en=", "text_de=Beenden", "text_id=Open", "text_en=Open...",
                 "text_de=Öffnen"});
// The file project in fr and de, with translations of its own, so "Quitter", "Ende", "Ouvrir" and
// "Auf" are accepted too while it is loaded.
const std::string kFile =
    ProjectText({"[settings]", "primarylanguage=fr", "[languages]", "id=fr", "id=de", "[entries]",
                 "text_id=Exit", "text_fr=Quitter", "text_de=Ende", "text_id=Open",
                 "text_fr=Ouvrir", "text_de=Auf"});
// A project with no languages and no entries; each load of it throws and is counted in
// failedLoads.
const std::string kBroken = ProjectText({"[settings]", "name=broken"});

TEST(ManagerStressTest, ReadersSeeOnlyValidAnswersWhileTheStateChanges) {
    TestHost host;
    host.resources.AddRawData(TResourceName(u"PARVOXLANGSTRESS"), kEmbedded);
    TLanguageManager manager;

    TempDir dir;
    const String good = FromUtf8(dir.Write("good.lng", kFile).string());
    const String bad = FromUtf8(dir.Write("bad.lng", kBroken).string());

    const std::set<String> exitAnswers = {u"Exit", u"Beenden", u"Quitter", u"Ende"};
    const std::set<String> openAnswers = {u"Open", u"Open...", u"\u00d6ffnen", u"Ouvrir", u"Auf"};
    // nullptr is accepted because the main thread clears the current language every seventh step.
    const std::set<const TLanguage*> currentAnswers = {nullptr, host.Lang(u"en"), host.Lang(u"de"),
                                                       host.Lang(u"fr")};
    TLanguage* french = host.Lang(u"fr");
    std::atomic<bool> stop{false};
    std::atomic<int> invalid{0};
    std::atomic<long> lookups{0};

    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&] {
            // The cap bounds each reader if stop comes late; a relaxed load suffices since stop
            // only ends the loop.
            for (int i = 0; i < 2'000'000 && !stop.load(std::memory_order_relaxed); ++i) {
                if (exitAnswers.count(manager.Get(u"Exit")) == 0) ++invalid;
                if (openAnswers.count(manager.Get(u"Open")) == 0) ++invalid;
                if (manager.Get(u"Unknown") != u"Unknown") ++invalid;
                // Read while reloads mark languages and switches assign the current one.
                if (currentAnswers.count(manager.CurrentLanguage()) == 0) ++invalid;
                // The pointer is taken once; whatever availability reloads give it, its identifier
                // must stay "fr".
                if (french->Available() && french->ID() != u"fr") ++invalid;
                lookups.fetch_add(3, std::memory_order_relaxed);
            }
        });
    }

    // "DE" differs from "de" only in case.
    const char16_t* ids[] = {u"en", u"de", u"fr", u"DE"};
    int failedLoads = 0;
    // Loads run when i % 10 == 0, 300 times; the bad file is chosen when i % 30 == 0, 100 of them,
    // which gives the expected 100 failures.
    for (int i = 0; i < 3000; ++i) {
        manager.SetLanguage(ids[i % 4]);
        if (i % 10 == 0) {
            try {
                manager.LoadFromFile(i % 30 == 0 ? bad : good);
            } catch (const Exception&) {
                ++failedLoads;
            }
        }
        if (i % 7 == 0) manager.SetCurrentLanguage(nullptr);
    }
    // Readers are joined before the counters are read, so the final checks see every increment.
    stop = true;
    for (std::thread& t : readers) t.join();

    EXPECT_EQ(invalid.load(), 0);
    EXPECT_EQ(failedLoads, 100);
    EXPECT_GT(lookups.load(), 0);
}

}  // namespace
}  // namespace parvox::testing
