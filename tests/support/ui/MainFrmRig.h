#pragma once
// A main window for tests: the data module in a temporary program folder, a fixed clock,
// injected serial ports, editors of every kind that record what they are asked, and modal
// dialogs that are recorded and answered by the test instead of a person.

#include "Clock.h"
#include "Globals.h"
#include "TestFiles.h"
#include "UiSeamScope.h"
#include "app/ChildWindows.h"
#include "app/TfMainFrm.h"
#include "link/TfSetPort.h"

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

inline const QDateTime kRigStart(QDate(2026, 3, 4), QTime(5, 6, 7));

class MainFrmRig {
public:
    // Call from the test's init() and cleanup().
    void SetUp() {
        ResetAllSeams();
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        SetClock([] { return kRigStart; });
        gLog.clear();
        gCreated.clear();
        for (int k = 0; k < kChildKinds; ++k) {
            const auto kind = ChildKind(k);
            SetChildFactory(kind, [kind] { return new FakeEditor(kind); });
        }
        dialogs.clear();
        dialogAction = nullptr;
        TfMainFrm::SetDialogRunner([this](QDialog& dialog) {
            dialogs << dialog.objectName();
            return dialogAction ? dialogAction(dialog) : int(QDialog::Rejected);
        });
    }
    void TearDown() {
        frm.reset();
        ResetAllSeams();
        dir_.reset();
    }

    // The data module and a shown main window, with these serial ports present.
    void Start(const QStringList& ports = {QStringLiteral("COM2"), QStringLiteral("COM3")}) {
        InitDataModule(dir_->path());
        TfMainFrm::SetPortProbe([ports] { return ports; });
        frm = std::make_unique<TfMainFrm>();
        frm->show();
        gLog.clear();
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

    std::unique_ptr<TfMainFrm> frm;
    QStringList dialogs; // objectNames of the modal dialogs run, in order
    std::function<int(QDialog&)> dialogAction;

private:
    std::unique_ptr<QTemporaryDir> dir_;
};

} // namespace kx5n::test
