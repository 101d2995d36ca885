// The application object: it owns the forms, holds the title, runs the event
// loop and ends it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Form.h"
#include "FormDescription.h"
#include "Property.h"
#include "Types.h"

namespace forms {

// Who the program is to the system. The layer holds no word of its own
// program: the program hands these in.
struct TProgramIdentity {
    // Its file's name: it starts the one line of a failure on standard
    // error, and names the program to the window system.
    std::string Name{};
    // Its desktop entry's file name without ".desktop", where it has one.
    std::string DesktopEntry{};
    // Its main icon, as its file carries it: the application's icon in the
    // window manager's lists, where the window system takes one from the
    // program rather than from its file.
    TIcon Icon{};
};

class TApplication : public TComponent {
public:
    // Exists for the whole run; Application points at it meanwhile.
    TApplication(int& argc, char** argv, TProgramIdentity identity = {});
    ~TApplication() override;

    void Initialize() {}

    std::string GetTitle() const { return title_; }
    void SetTitle(std::string value) { title_ = std::move(value); }
    Property<TApplication, std::string, &TApplication::GetTitle, &TApplication::SetTitle> Title{this};
    const std::string& TitleText() const { return title_; }
    const TProgramIdentity& Identity() const { return identity_; }

    // Makes the form from its description, hidden, owned by the application,
    // into `variable`. The first form made is the main form.
    template <class Form>
    void CreateForm(Form*& variable) {
        auto form = std::make_unique<Form>();
        Form* raw = form.get();
        forms_.push_back(std::move(form));
        if (!MainForm) MainForm = raw;
        variable = raw;
        ApplyFormDescription(*raw, FormDescriptionOf(static_cast<const Form*>(nullptr)));
    }

    // Shows the main form and handles events until Terminate.
    void Run();
    // Asks the event loop to end once it takes the request.
    void Terminate();
    bool Terminated() const { return terminated_; }

    TForm* MainForm = nullptr;

private:
    struct Core;
    std::unique_ptr<Core> core_;
    TProgramIdentity identity_;
    std::string title_;
    bool terminated_ = false;
    std::vector<std::unique_ptr<TForm>> forms_;
};

extern TApplication* Application;

// Only in a catch handler, for a failure that ends the program outside its
// event loop (a handler's failure is shown in the error box, and the loop
// goes on): tells of it in one line, "<name>: <message>", on standard error,
// and in an error box too where a window program has no standard error that
// anyone reads.
void ReportFailure(const TProgramIdentity& program) noexcept;

}  // namespace forms
