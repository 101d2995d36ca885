// The program's three windows made as start-up makes them, on the offscreen
// platform, with helpers to drive them as a person would.
#pragma once

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <string>

#include "Forms.h"
#include "QtTestSupport.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"

namespace tarabon::test {

class ProgramTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        forms::Application->Title = "Тарабон. Программа-собеседник";
        if (!Nobody) forms::Application->CreateForm(Nobody);
        if (!AboutTB) forms::Application->CreateForm(AboutTB);
        if (!HelpTB) forms::Application->CreateForm(HelpTB);
        // What Run does before it enters the event loop.
        if (!Nobody->Visible) forms::Application->MainForm->Show();
    }

    void SetUp() override {
        Activate(*Nobody);
        Nobody->Dialog->Lines->Clear();
        Nobody->Replika->Text = "";
        Nobody->Replika->SetFocus();
        Settle();
    }

    static QLineEdit* Replika() { return static_cast<QLineEdit*>(WidgetOf(*Nobody->Replika)); }
    static QPlainTextEdit* Transcript() { return static_cast<QPlainTextEdit*>(WidgetOf(*Nobody->Dialog)); }
    static std::string TranscriptText() { return Nobody->Dialog->Lines->GetText(); }

    // The answer lines of the transcript's text, one for each say in it.
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        std::size_t start = 0;
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(text.substr(start, end - start));
        if (start < text.size()) lines.push_back(text.substr(start));
        return lines;
    }
};

}  // namespace tarabon::test
