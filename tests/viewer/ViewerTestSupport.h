#pragma once
// What the viewer's tests share: answering dialogs through the modal hook,
// and small competitions written as result files.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QString>
#include <QStringList>

#include "model/Competition.h"
#include "viewer/window/ViewerApplication.h"

class QDialog;

namespace vivure::test {

struct ShownDialog {
    QString className;
    QString objectName;
    QString title;
    QString text;                           // message boxes only
    QString detail;                         // message boxes only: the detailed text
    QString informative;                    // message boxes only: the informative text
    std::optional<Qt::CursorShape> cursor;  // the application cursor while it was shown
};

// Answers every modal dialog while it lives. Message boxes are answered OK;
// any other dialog takes the next prepared answer, or is cancelled.
class DialogScript {
public:
    using Answer = std::function<int(QDialog& dialog)>;
    DialogScript();
    ~DialogScript();
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    void Then(Answer answer);
    // Accepts the next dialog unchanged.
    void ThenAccept();
    // A file dialog: chooses this file (and filter, when given) and accepts.
    void ThenChooseFile(const QString& path, const QString& nameFilter = {});
    const std::vector<ShownDialog>& Shown() const { return shown_; }
    QStringList MessageTexts() const;
    std::size_t PendingAnswers() const { return answers_.size(); }
    void Clear() { shown_.clear(); }

private:
    int Run(QDialog& dialog);
    std::vector<Answer> answers_;
    std::vector<ShownDialog> shown_;
};

struct ParticipantSpec {
    std::string name;
    int32_t time1 = 0;
};

struct AgeClassSpec {
    std::string name;
    int16_t from = 1985;
    int16_t to = 1986;
    int16_t flags = 0;
    int16_t disciplines = 0;
    int participants = 0;
};

std::unique_ptr<Competition> MakeCompetition(int16_t kind, const std::vector<AgeClassSpec>& ageClasses);
void WriteResultFile(const std::string& path, const Competition& competition);
std::string ExampleFile(const std::string& name);

// Runs the converter (the reference for what each format writes).
int RunConverter(const QStringList& arguments);

// The test programs do not stand beside the print module as the viewer
// does: they load the one this build made.
void UseBuiltPrintModule();

}  // namespace vivure::test

namespace vivure::test {
// Points the user's configuration folder at a new empty folder for the
// process, so that no test reads or writes the real user's settings.
class PrivateConfigFolder {
public:
    PrivateConfigFolder();
    ~PrivateConfigFolder();
    PrivateConfigFolder(const PrivateConfigFolder&) = delete;
    PrivateConfigFolder& operator=(const PrivateConfigFolder&) = delete;
    QString Path() const { return path_; }

private:
    QString path_;
};
}  // namespace vivure::test

// The tests run under the viewer's own application object (German Qt texts,
// exceptions caught at the event loop), with settings of their own.
#define VIVURE_VIEWER_TEST_MAIN(TestClass)                         \
    int main(int argc, char** argv) {                              \
        vivure::test::PrivateConfigFolder config;                  \
        vivure::viewer::ViewerApplication application(argc, argv); \
        vivure::test::UseBuiltPrintModule();                       \
        TestClass test;                                            \
        return QTest::qExec(&test, argc, argv);                    \
    }
