// The layer's tests start from the same two windows: a main form with a menu,
// shown and active, and a dialog, hidden, both made from the probe's
// description. Driver.h is how each inside activates and settles.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "Driver.h"
#include "Forms.h"
#include "ProbeForm.h"

namespace tarabon::test {

class ProbeFormsTest : public ::testing::Test {
protected:
    void SetUp() override {
        main = Make(forms::bsSingle, true);
        dialog = Make(forms::bsDialog, false);
        forms::Application->MainForm = main.get();
        main->Show();
        drive::Activate(*main);
    }
    void TearDown() override {
        dialog.reset();
        main.reset();
        forms::Application->MainForm = nullptr;
        drive::Settle();
    }

    static std::unique_ptr<TProbe> Make(forms::TFormBorderStyle style, bool menu) {
        auto form = std::make_unique<TProbe>();
        forms::ApplyFormDescription(*form, ProbeDescription(style, menu));
        return form;
    }

    std::unique_ptr<TProbe> main, dialog;
};

}  // namespace tarabon::test
