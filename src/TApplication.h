#ifndef TAPPLICATION_H
#define TAPPLICATION_H

#include <QApplication>
#include <QWidget>

#include <exception>
#include <memory>
#include <vector>

// The application object: creates the windows and owns them, runs the event
// loop, and shows the error report for failures that reach it.
//
// The program reads no command-line arguments, so none are handed to Qt
// either: stray arguments never change what the program does.
class TApplication : public QApplication
{
    Q_OBJECT

public:
    // Exit status of a run that a failure ended.
    static constexpr int FailureStatus = 217;

    TApplication();
    ~TApplication() override;

    // Creates a window of class Form, owned by the application, and points
    // reference at it; the first one becomes the main window. A failure while
    // building it is reported, reference stays empty and Run() then ends the
    // program without showing anything.
    template <typename Form>
    void CreateForm(Form *&reference);

    // Shows the main window and runs the event loop until it closes. Returns
    // the exit status of the program.
    int Run();

    // The error report: a box with the message; OK goes on, Cancel ends the
    // program with FailureStatus.
    void ShowException(const QString &message);

    // Runs an event handler's body. Qt cannot carry an exception through its
    // event loop, so what escapes the body is reported here instead.
    template <typename Body>
    static void Handle(Body &&body) noexcept;

private:
    static void report(const QString &message) noexcept;
    // The first window created, or none.
    QWidget *mainForm() const { return m_forms.empty() ? nullptr : m_forms.front().get(); }

    std::vector<std::unique_ptr<QWidget>> m_forms;
    // A failure ended the program before its event loop ran.
    bool m_ended = false;
};

template <typename Form>
void TApplication::CreateForm(Form *&reference)
{
    reference = nullptr;
    try {
        auto form = std::make_unique<Form>();
        reference = form.get();
        m_forms.push_back(std::move(form));
    } catch (const std::exception &error) {
        report(QString::fromUtf8(error.what()));
        m_ended = true;
    }
}

template <typename Body>
void TApplication::Handle(Body &&body) noexcept
{
    try {
        body();
    } catch (const std::exception &error) {
        report(QString::fromUtf8(error.what()));
    }
}

#endif // TAPPLICATION_H
