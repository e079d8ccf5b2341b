/*
 * Stands in for the user and the surroundings in the viewer's tests. A DialogScript sets itself as
 * the modal hook; a dialog that comes through it is recorded and given its return code in Run, so
 * answers have to be queued before the dialog opens. The other helpers build competitions in
 * memory, write them as result files, run the converter as a separate process and move the
 * settings to a temporary folder.
 */
#include "viewer/ViewerTestSupport.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>

#include <cstdio>
#include <cstdlib>

#include "files/ResultFileWriter.h"
#include "foundation/FileStream.h"
#include "viewer/bridge/ModelBridge.h"
#include "viewer/dialogs/WindowHooks.h"
#include "viewer/printing/PrintModule.h"

namespace vivure::test {

DialogScript::DialogScript() {
    // The hook keeps a pointer to this object, which is why the script cannot be copied.
    viewer::SetModalHook([this](QDialog& dialog) { return Run(dialog); });
}

// Sets an empty hook, not the one that was there before, so two scripts should not overlap.
DialogScript::~DialogScript() { viewer::SetModalHook({}); }

void DialogScript::Then(Answer answer) { answers_.push_back(std::move(answer)); }

void DialogScript::ThenAccept() {
    Then([](QDialog&) { return int(QDialog::Accepted); });
}

void DialogScript::ThenChooseFile(const QString& path, const QString& nameFilter) {
    // Path and filter are captured by value because the answer runs later, when the caller's
    // arguments may be gone. If another kind of dialog comes up, the cast throws std::bad_cast.
    Then([path, nameFilter](QDialog& dialog) {
        auto& files = dynamic_cast<QFileDialog&>(dialog);
        if (!nameFilter.isEmpty()) files.selectNameFilter(nameFilter);
        files.selectFile(path);
        return int(QDialog::Accepted);
    });
}

QStringList DialogScript::MessageTexts() const {
    QStringList texts;
    for (const ShownDialog& shown : shown_)
        if (shown.className == QLatin1String("QMessageBox")) texts.append(shown.text);
    return texts;
}

int DialogScript::Run(QDialog& dialog) {
    ShownDialog shown{QString::fromLatin1(dialog.metaObject()->className()),
                      dialog.objectName(),
                      dialog.windowTitle(),
                      QString(),
                      QString(),
                      QString(),
                      viewer::ApplicationCursor()};
    if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
        // The fixed name replaces that of a derived class, so MessageTexts() finds those boxes as
        // well.
        shown.className = QStringLiteral("QMessageBox");
        shown.text = box->text();
        shown.detail = box->detailedText();
        shown.informative = box->informativeText();
        shown_.push_back(shown);
        // Returns without touching the queue: an answer meant for a later dialog survives a
        // message box that comes first.
        return QMessageBox::Ok;
    }
    // Recorded before the answer runs, so a dialog opened from within the answer comes later in
    // Shown().
    shown_.push_back(shown);
    if (answers_.empty()) return QDialog::Rejected;
    // Taken off the queue before the call, because the answer may open another dialog and so enter
    // Run again. That dialog must get the next answer, not this one.
    Answer answer = std::move(answers_.front());
    answers_.erase(answers_.begin());
    return answer(dialog);
}

std::unique_ptr<Competition> MakeCompetition(int16_t kind, const std::vector<AgeClassSpec>& ageClasses) {
    auto competition = std::make_unique<Competition>();
    competition->SetKind(kind);
    competition->SetTitle("Testwettkampf");
    competition->SetOrganiser("Testveranstalter");
    // Counts on across the age classes: with 2 and 3 participants the second class begins at
    // "Teilnehmer 3".
    int number = 0;
    for (const AgeClassSpec& spec : ageClasses) {
        std::array<DisciplineRecord, 5> disciplines{};
        for (int n = 0; n < 5; ++n)
            disciplines[static_cast<std::size_t>(n)].SetName("Disziplin " + std::to_string(n + 1));
        auto ageClass = std::make_unique<AgeClass>();
        ageClass->SetAgeClassPreset(spec.name, spec.from, spec.to, spec.flags, spec.disciplines, disciplines);
        for (int i = 0; i < spec.participants; ++i) {
            auto participant = std::make_unique<Participant>();
            participant->SetName("Teilnehmer " + std::to_string(++number));
            participant->SetFirstName("Vorname");
            participant->SetBirthDateText("01.01.85");
            participant->SetBranchCode("OG1");
            ageClass->InsertParticipant(std::move(participant));
        }
        // The place is up to Insert; the classes need not end up in the order of the specs.
        competition->Insert(std::move(ageClass));
    }
    return competition;
}

void WriteResultFile(const std::string& path, const Competition& competition) {
    FileStream stream(path, FileStream::kCreate);
    WriteCompetition(competition, stream);
}

std::string ExampleFile(const std::string& name) { return std::string(VIVURE_SOURCE_DIR) + "/examples/" + name; }

PrivateConfigFolder::PrivateConfigFolder() {
    QByteArray pattern = QDir::tempPath().toLocal8Bit() + "/vivure-config-XXXXXX";
    // mkdtemp replaces the X's in place and returns a pointer into the pattern, so the name is
    // copied to path_ before the pattern goes.
    const char* made = ::mkdtemp(pattern.data());
    // Without a folder of its own a test would fall back to the user's.
    if (!made) {
        std::perror("mkdtemp");
        std::exit(EXIT_FAILURE);
    }
    path_ = QString::fromLocal8Bit(made);
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(path_));
}

PrivateConfigFolder::~PrivateConfigFolder() {
    // An empty path would make QDir mean the current folder, and that would be deleted.
    if (!path_.isEmpty()) QDir(path_).removeRecursively();
}

int RunConverter(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(VIVURE_CONVERT), arguments);
    process.waitForFinished(60000);
    // A crash gives -1, so it cannot be taken for an exit code of 0.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

void UseBuiltPrintModule() { viewer::SetPrintModuleFile(QStringLiteral(VIVURE_PRINT_MODULE_FILE)); }

}  // namespace vivure::test
