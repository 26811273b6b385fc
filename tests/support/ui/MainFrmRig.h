#pragma once
// A main window for tests: the data module in a temporary program folder, a fixed clock,
// injected serial ports, editors of every kind that record what they are asked, and modal
// dialogs that are recorded and answered by the test instead of a person.

#include "ProgramStart.h"
#include "TestFiles.h"
#include "WindowRig.h"
#include "app/ChildWindows.h"
#include "app/MainWindow.h"
#include "link/PortDialog.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>

Q_DECLARE_METATYPE(kx5n::Command)

namespace kx5n::test {

inline QStringList gLog;         // what the editors were asked, in order
inline QHash<int, int> gCreated; // editors made, by kind

// The parts of a change as the log names them: "all", or the changed channels and the words
// settings, fm, identity and model.
inline QString ChangeParts(const TConfigChange& change) {
    if (change.Whole)
        return QStringLiteral("all");
    QStringList parts;
    for (int n : change.Channels)
        parts << QString::number(n);
    if (change.Settings)
        parts << QStringLiteral("settings");
    if (!change.FmChannels.isEmpty())
        parts << QStringLiteral("fm");
    if (change.Identity)
        parts << QStringLiteral("identity");
    if (change.Model)
        parts << QStringLiteral("model");
    return parts.join(QLatin1Char(','));
}
// The log lines of an editor of kind told of a change, and of the grid's cursor moving.
inline QString ShowLine(ChildKind kind, const QString& parts) {
    return QStringLiteral("show %1 %2").arg(QString::number(int(kind)), parts);
}
// Whether an editor of kind was told of any change since the log was cleared.
inline bool Told(ChildKind kind) {
    const QString prefix = ShowLine(kind, QString());
    return std::any_of(gLog.begin(), gLog.end(),
                       [&prefix](const QString& line) { return line.startsWith(prefix); });
}
inline QString SelectLine(ChildKind kind, int channel) {
    return QStringLiteral("select %1 %2").arg(QString::number(int(kind)), QString::number(channel));
}

// An editor of any kind that records what the main window asks of it.
class FakeEditor : public QWidget, public TChildWindow {
public:
    explicit FakeEditor(ChildKind kind) : kind_(kind) {
        setObjectName(Name(kind));
        ++gCreated[int(kind)];
    }
    static QString Name(ChildKind kind) { return QStringLiteral("editor%1").arg(int(kind)); }
    void FormDeactivate() override { gLog << QStringLiteral("deactivate"); }
    void ShowChange(const TConfigChange& change) override {
        gLog << ShowLine(kind_, ChangeParts(change));
    }
    void ChannelSelected(int channel) override { gLog << SelectLine(kind_, channel); }

private:
    ChildKind kind_;
};

// The window of kind that the shown main window has open, for helpers outside a rig.
inline QPointer<QWidget> ChildWindow(ChildKind kind) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* frm = qobject_cast<MainWindow*>(top); frm && frm->isVisible())
            return frm->ChildWindow(kind);
    }
    return nullptr;
}

inline const QDateTime kRigStart(QDate(2026, 3, 4), QTime(5, 6, 7));

class MainFrmRig : public WindowRig {
public:
    // Call from the test's init() and cleanup().
    void SetUp() {
        WindowRig::SetUp();
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        // Each test starts without recent files or a stored layout; two windows started in one
        // test share them, as two runs of the program do.
        Services().UserSettingsFile = dir_->filePath(QStringLiteral("user/kx5n.ini"));
        Services().Clock = [] { return kRigStart; };
        gLog.clear();
        gCreated.clear();
        for (int k = 0; k < kChildKinds; ++k) {
            const auto kind = ChildKind(k);
            SetChildFactory(kind, [kind] { return new FakeEditor(kind); });
        }
        dialogs.clear();
        dialogAction = nullptr;
        stateDir.clear();
        Services().RunDialog = [this](QDialog& dialog) {
            dialogs << dialog.objectName();
            return dialogAction ? dialogAction(dialog) : int(QDialog::Rejected);
        };
    }
    void TearDown() {
        frm.reset();
        WindowRig::TearDown();
        dir_.reset();
    }

    // The data module and a shown main window, with these serial ports present. The main window
    // receives the services as the test has filled them so far.
    void Start(const QStringList& ports = {QStringLiteral("COM2"), QStringLiteral("COM3")}) {
        ProgramStart start = ReadProgramStart(dir_->path());
        start.Settings.StateDir = stateDir;
        TUiServices services = Services();
        services.StartupPorts = [ports] { return ports; };
        frm = std::make_unique<MainWindow>(start.Settings, start.Language, std::move(services));
        frm->show();
        gLog.clear();
    }

    // The window of kind the main window has open; empty when none is.
    QPointer<QWidget> ChildWindow(ChildKind kind) const { return frm->ChildWindow(kind); }
    // The window of kind the main window has open, seen through what the main window asks of it.
    TChildWindow* ChildInterface(ChildKind kind) const {
        return dynamic_cast<TChildWindow*>(frm->ChildWindow(kind));
    }
    // Windows of kind are made by factory from now on; an empty factory makes the program's own.
    void SetChildFactory(ChildKind kind, std::function<QWidget*()> factory) {
        ChildFactory& slot = Services().ChildFactories.at(std::size_t(kind));
        if (factory)
            slot = [factory = std::move(factory)](const TUiContext&) { return factory(); };
        else
            slot = nullptr;
    }
    // Every kind is made by the program's own factory, as the program makes them.
    void RegisterChildWindows() {
        for (ChildFactory& factory : Services().ChildFactories)
            factory = nullptr;
    }

    QString Path(const QString& name) const { return dir_->filePath(name); }
    QMdiArea* Mdi() const { return frm->findChild<QMdiArea*>(); }
    QList<QLabel*> Panels() const {
        return frm->statusBar()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    }
    // The objectNames of the open editors, in the order they were opened.
    QStringList OpenEditors() const {
        QStringList names;
        for (QMdiSubWindow* sub : Mdi()->subWindowList(QMdiArea::CreationOrder))
            names << sub->widget()->objectName();
        return names;
    }

    std::unique_ptr<MainWindow> frm;
    // The state folder the next Start hands the main window: empty keeps no recovery copy.
    QString stateDir;
    QStringList dialogs; // objectNames of the modal dialogs run, in order
    std::function<int(QDialog&)> dialogAction;

protected:
    MainWindow* Main() const override { return frm.get(); }

private:
    std::unique_ptr<QTemporaryDir> dir_;
};

} // namespace kx5n::test
