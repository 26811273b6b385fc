// The edit seam: every change is one undoable step, a failing change leaves nothing behind, undo
// and redo give back the exact bytes, Modified follows the saved state, and the main window's
// Edit menu, editors and file commands work with the history.

#include "ConfigState.h"
#include "DataFile.h"
#include "Errors.h"
#include "ImageCodec.h"
#include "MainFrmRig.h"
#include "TestMain.h"
#include "UiDoubles.h"
#include "common/TDocument.h"

#include <QAction>
#include <QSignalSpy>

using namespace kx5n;
using namespace kx5n::test;

namespace {

// Three changes of different kinds: a channel, a settings byte, and the model with its band.
void SetField(int channel, int code, const QString& value) {
    SetChannelField(gAll, channel, code, value);
}
void SetChannelOne() {
    SetField(1, fcRxFreq, QStringLiteral("145.50000"));
}
void SetSquelch() {
    gAll.Image[kSettingsBase] = quint8(gAll.Image[kSettingsBase] ^ 0x03);
}
void SwitchModel() {
    const TMacType* last = KnownModels().Items(KnownModels().Count() - 1);
    SelectModelBand(gAll, last->Code, last->DefaultBand, KnownBands().CodeOf(last->DefaultBand),
                    true);
    NewImage(gAll);
}

} // namespace

class TestDocument : public QObject, private MainFrmRig {
    Q_OBJECT

    QAction* Item(const char* name) const {
        return frm->findChild<QAction*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
    }

private slots:
    void init() {
        SetUp();
        Start();
    }
    void cleanup() { TearDown(); }

    // Editors find the main window's services, the edit seam among them, through the host.
    void mainWindowIsTheEditorHost() {
        QCOMPARE(EditorHost(), static_cast<TEditorHost*>(frm.get()));
        QCOMPARE(&EditorHost()->Document(), &frm->Document());
        frm.reset();
        QCOMPARE(EditorHost(), nullptr);
    }

    void failingActionLeavesNothing() {
        TDocument& doc = frm->Document();
        const TConfigState before = TConfigState::Of(gAll);
        Boxes boxes;
        QSignalSpy edited(&doc, &TDocument::Changed);

        const bool done = doc.Edit(QStringLiteral("broken"), [] {
            SetChannelOne();
            gAll.Image[kSettingsBase] = 0x77;
            throw ConvertError(QStringLiteral("'14x.5' is not a frequency"));
        });

        QVERIFY(!done);
        QVERIFY(TConfigState::Of(gAll) == before);
        QVERIFY(!gAll.Modified);
        QVERIFY(!doc.CanUndo());
        QCOMPARE(edited.count(), 0);
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown[0].kind, 0); // the toolkit's error box
        QCOMPARE(boxes.shown[0].text, QStringLiteral("'14x.5' is not a frequency"));
    }

    void undoAndRedoGiveBackTheExactBytes() {
        TDocument& doc = frm->Document();
        QList<TConfigState> states{TConfigState::Of(gAll)};
        for (auto* change : {&SetChannelOne, &SetSquelch, &SwitchModel}) {
            QVERIFY(doc.Edit(QStringLiteral("step"), change));
            states << TConfigState::Of(gAll);
        }
        QVERIFY(!(states[3] == states[2])); // each step changed something

        for (int i = 2; i >= 0; --i) {
            frm->DoCommand(Command::Undo);
            QVERIFY2(TConfigState::Of(gAll) == states[i], qPrintable(QString::number(i)));
        }
        QVERIFY(!doc.CanUndo());
        for (int i = 1; i <= 3; ++i) {
            frm->DoCommand(Command::Redo);
            QVERIFY2(TConfigState::Of(gAll) == states[i], qPrintable(QString::number(i)));
        }
        QCOMPARE(gAll.ModelCode, states[3].ModelCode);
    }

    void changeNamesWhatDiffers() {
        TDocument& doc = frm->Document();
        QSignalSpy edited(&doc, &TDocument::Changed);
        QVERIFY(doc.Edit(QStringLiteral("channel"), [] {
            SetChannelOne();
            SetField(kVfoChannel, fcRxFreq, QStringLiteral("147.12500"));
            gAll.Image[kSettingsBase + 1] ^= 1;
        }));
        const auto change = edited.takeFirst().at(0).value<TConfigChange>();
        QVERIFY(change.Any);
        QCOMPARE(change.Channels, (QList<int>{1, kVfoChannel}));
        QVERIFY(change.FmChannels.isEmpty());
        QVERIFY(change.Settings);
        QVERIFY(!change.Identity);
    }

    void nothingChangedRecordsNoStep() {
        TDocument& doc = frm->Document();
        QVERIFY(doc.Edit(QStringLiteral("nothing"), [] {}));
        QVERIFY(doc.Edit(QStringLiteral("same value"),
                         [] { gAll.Image[kSettingsBase] = gAll.Image[kSettingsBase]; }));
        QVERIFY(!doc.CanUndo());
        QVERIFY(!gAll.Modified);
    }

    void nestedEditIsOneStep() {
        TDocument& doc = frm->Document();
        QVERIFY(doc.Edit(QStringLiteral("outer"), [&doc] {
            SetChannelOne();
            doc.Edit(QStringLiteral("inner"), SetSquelch);
        }));
        QCOMPARE(doc.UndoText(), QStringLiteral("outer"));
        doc.Undo();
        QVERIFY(!doc.CanUndo());
        QVERIFY(!ChannelInUse(gAll, 1));
    }

    // Modified is set by every change and clear exactly when the configuration is the one
    // last saved, also after undo and redo.
    void modifiedFollowsTheSavedState() {
        TDocument& doc = frm->Document();
        doc.Edit(QStringLiteral("a"), SetChannelOne);
        QVERIFY(gAll.Modified);
        doc.Undo();
        QVERIFY(!gAll.Modified); // back at the state of the new configuration
        doc.Redo();
        QVERIFY(gAll.Modified);

        frm->FileName = Path(QStringLiteral("saved.dat"));
        frm->DoCommand(Command::Save);
        QVERIFY(!gAll.Modified);
        doc.Undo();
        QVERIFY(gAll.Modified);
        doc.Redo();
        QVERIFY(!gAll.Modified);

        // A new step after undoing past the save drops the saved state for good.
        doc.Undo();
        doc.Edit(QStringLiteral("b"), SetSquelch);
        doc.Undo();
        QVERIFY(gAll.Modified);
    }

    // Typing in one field is one step; another field, another kind of edit, an undo or the
    // saved state in between each start a new one.
    void typingInOneFieldIsOneStep() {
        TDocument& doc = frm->Document();
        int fieldA = 0;
        int fieldB = 0;
        const auto type = [&doc](const void* field, const char* text, quint8 value) {
            return doc.EditTyping(QLatin1String(text), field,
                                  [value] { gAll.Image[kSettingsBase] = value; });
        };
        const quint8 start = gAll.Image[kSettingsBase];
        QVERIFY(type(&fieldA, "A 1", 1));
        QVERIFY(type(&fieldA, "A 12", 2));
        QVERIFY(type(&fieldA, "A 123", 3));
        QCOMPARE(doc.UndoText(), QStringLiteral("A 123"));
        QVERIFY(type(&fieldB, "B 4", 4));
        doc.Edit(QStringLiteral("other"), SetChannelOne);
        QVERIFY(type(&fieldB, "B 5", 5));

        const QStringList expected{QStringLiteral("B 5"), QStringLiteral("other"),
                                   QStringLiteral("B 4"), QStringLiteral("A 123")};
        QStringList undone;
        while (doc.CanUndo()) {
            undone << doc.UndoText();
            doc.Undo();
        }
        QCOMPARE(undone, expected);
        QCOMPARE(gAll.Image[kSettingsBase], start);
        QVERIFY(!gAll.Modified);

        // After a save, the next keystroke starts a step of its own, so that undoing it comes
        // back to the saved bytes.
        doc.Redo();
        frm->FileName = Path(QStringLiteral("typed.dat"));
        frm->DoCommand(Command::Save);
        QVERIFY(type(&fieldA, "A 9", 9));
        doc.Undo();
        QCOMPARE(gAll.Image[kSettingsBase], quint8(3));
        QVERIFY(!gAll.Modified);
    }

    // After an undo the next keystroke starts a step of its own, even in the field whose typing
    // the step before it was.
    void typingAfterUndoStartsAStep() {
        TDocument& doc = frm->Document();
        int field = 0;
        const auto type = [&doc, &field](const char* text, quint8 value) {
            return doc.EditTyping(QLatin1String(text), &field,
                                  [value] { gAll.Image[kSettingsBase] = value; });
        };
        QVERIFY(type("A 7", 7));
        doc.Edit(QStringLiteral("other"), SetChannelOne);
        doc.Undo();
        QVERIFY(type("A 8", 8));
        QCOMPARE(doc.UndoText(), QStringLiteral("A 8"));
        doc.Undo();
        QCOMPARE(gAll.Image[kSettingsBase], quint8(7));
        QCOMPARE(doc.UndoText(), QStringLiteral("A 7"));
        QVERIFY(doc.CanRedo());
    }

    void readLeavesNoSavedState() {
        TDocument& doc = frm->Document();
        doc.Edit(QStringLiteral("a"), SetChannelOne);
        gAll.Modified = true; // as a read leaves it
        frm->ResetAfterRead();
        QVERIFY(!doc.CanUndo());
        doc.Edit(QStringLiteral("b"), SetSquelch);
        doc.Undo();
        QVERIFY(gAll.Modified); // the read image was never saved
    }

    void fileCommandsStartAFreshHistory_data() {
        QTest::addColumn<Command>("command");
        QTest::newRow("New") << Command::New;
        QTest::newRow("Open") << Command::Open;
    }
    void fileCommandsStartAFreshHistory() {
        QFETCH(Command, command);
        const QString file = Path(QStringLiteral("other.dat"));
        WriteDataFile(gAll, file);
        TDocument& doc = frm->Document();
        doc.Edit(QStringLiteral("a"), SetChannelOne);
        Boxes boxes;
        boxes.answer = kMsgNo; // do not save
        Dialogs files;
        files.paths << file;
        frm->DoCommand(command);
        QVERIFY(!doc.CanUndo());
        QVERIFY(!doc.CanRedo());
        QVERIFY(!Item("nUndo")->isEnabled());
    }

    void editMenuNamesTheStep() {
        TDocument& doc = frm->Document();
        QAction* undo = Item("nUndo");
        QAction* redo = Item("nRedo");
        QCOMPARE(undo->text(), QStringLiteral("&Undo"));
        QVERIFY(!undo->isEnabled());
        QCOMPARE(undo->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
        QCOMPARE(redo->shortcuts(),
                 (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Y")),
                                      QKeySequence(QStringLiteral("Ctrl+Shift+Z"))}));

        doc.Edit(QStringLiteral("Channel 1"), SetChannelOne);
        QCOMPARE(undo->text(), QStringLiteral("&Undo Channel 1"));
        QVERIFY(undo->isEnabled());
        QVERIFY(!redo->isEnabled());
        undo->trigger();
        QCOMPARE(undo->text(), QStringLiteral("&Undo"));
        QCOMPARE(redo->text(), QStringLiteral("&Redo Channel 1"));
        QVERIFY(redo->isEnabled());
    }

    // A caption that ends in its accelerator keeps it there, after the step's name.
    void translatedCaptionKeepsItsAccelerator() {
        const QString resources = QStringLiteral(KX5N_TEST_DATA "/../../resources/");
        for (const char* name : {"English.Ini", "Chinese.Ini"})
            QVERIFY(QFile::copy(resources + QLatin1String(name), Path(QLatin1String(name))));
        frm.reset();
        gSettings.LanguageIndex = 1;
        gSettings.LanguageName = QStringLiteral("Chinese");
        LoadCurrentLanguage();
        frm = std::make_unique<TfMainFrm>();
        frm->show();
        QCOMPARE(Item("nUndo")->text(), QStringLiteral("撤销(&U)"));
        frm->Document().Edit(QStringLiteral("Channel 1"), SetChannelOne);
        QCOMPARE(Item("nUndo")->text(), QStringLiteral("撤销 Channel 1(&U)"));
    }

    // After undo every open editor is told what was put back, in place.
    void undoReloadsEveryOpenEditor() {
        frm->DoCommand(Command::ChannelEdit);
        frm->DoCommand(Command::FmInformation);
        const QStringList open = OpenEditors();
        frm->Document().Edit(QStringLiteral("a"), SetChannelOne);
        gLog.clear();
        frm->DoCommand(Command::Undo);
        QCOMPARE(gLog, (QStringList{"deactivate", ShowLine(ChildKind::ChInfo, QStringLiteral("1")),
                                    ShowLine(ChildKind::InfoEdit, QStringLiteral("1")),
                                    ShowLine(ChildKind::FmFun, QStringLiteral("1"))}));
        QCOMPARE(OpenEditors(), open);
    }
};

KX5N_TEST_MAIN(TestDocument)
#include "tst_document.moc"
