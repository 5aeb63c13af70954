// Helpers of the Qt bridge's tests: switching the process-wide manager (which holds the
// embedded tests/data/qtbridge/bridge.lng) and checking a form against the table.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <exception>
#include <filesystem>
#include <string>

#include "BridgeForm.h"
#include "parvox/LanguageManager.h"

namespace parvox::qtbridge::testing {

inline constexpr const char* kCycle[] = {"de", "fr", "en"};

// Switch(): makes `id` the current language.
inline void Switch(const char* id) {
    ASSERT_NE(LanguageManager, nullptr);
    LanguageManager->SetLanguage(FromUtf8(id));
    ASSERT_NE(LanguageManager->CurrentLanguage(), nullptr);
    ASSERT_EQ(ToUtf8(LanguageManager->CurrentLanguage()->ID()), id);
}

// ExpectTexts(): every text of the table reads as it should in language `id`.
inline void ExpectTexts(const BridgeForm& form, const char* id, const char* when = "") {
    for (const TextRow& row : Rows()) {
        EXPECT_EQ(row.read(form), Expected(row, id)) << row.what << " in " << id << " " << when;
    }
}

// Load(): the project file into `manager`; a failure names its cause.
inline void Load(TLanguageManager& manager, const std::filesystem::path& file) {
    try {
        manager.LoadFromFile(FromUtf8(file.string()));
    } catch (const Exception& e) {
        std::string why = ToUtf8(e.Message());
        try {
            std::rethrow_if_nested(e);
        } catch (const Exception& cause) {
            why += ": " + ToUtf8(cause.Message());
        } catch (const std::exception& cause) {
            why += ": " + std::string(cause.what());
        }
        FAIL() << why;
    }
}

// Settle(): delivers what the event loop has pending, and what that posts in turn.
inline void Settle() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

// The tests start and end in English.
class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override { Switch("en"); }
    void TearDown() override {
        Settle();
        Switch("en");
        Settle();
    }
};

}  // namespace parvox::qtbridge::testing
