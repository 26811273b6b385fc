// The edit seam: every change is one undoable step, a failing change leaves nothing behind, undo
// and redo give back the exact bytes, Modified follows the saved state, and the main window's
// Edit menu, editors and file commands work with the history.

#include "ConfigState.h"
#include "DataFile.h"
#include "Errors.h"
#include "ImageCodec.h"
#include "MainFrmRig.h"
#include "TestClock.h"
#include "TestMain.h"
#include "UiDoubles.h"
#include "common/ConfigDocument.h"

#include <QAction>
#include <QSignalSpy>

using namespace kx5n;
using namespace kx5n::test;

namespace {

// Three changes of different kinds: a channel, a settings byte, and the model with its band.
void SetField(TALL& all, int channel, int code, const QString& value) {
    // Sets one field of one channel from its text, chosen by field code; the tests use it for
    // channel 1 and for kVfoChannel.
    SetChannelField(all, channel, code, value);
}
void SetChannelOne(TALL& all) {
    // After this step is undone, nestedEditIsOneStep expects channel 1 to be out of use again.
    SetField(all, 1, fcRxFreq, QStringLiteral("145.50000"));
}
void SetSquelch(TALL& all) {
    // XOR with 0x03 flips the two low bits, so the byte always differs from what it was: 0x00
    // becomes 0x03, and a second call gives 0x00 back. The change is therefore never a no-op,
    // which the document would drop as a step.
    all.Image[kSettingsBase] = quint8(all.Image[kSettingsBase] ^ 0x03);
}
void SwitchModel(TALL& all) {
    // The last entry of the registered models, selected with its default band and that band's
    // code.
    const TMacType* last = KnownModels().Items(KnownModels().Count() - 1);
    SelectModelBand(all, last->Code, last->DefaultBand, KnownBands().CodeOf(last->DefaultBand),
                    true);
    // The image is made afresh for the selected model and band at the fixed test time, so
    // snapshots taken in different runs compare byte for byte.
    NewImage(all, test::kTestTime);
}

} // namespace

// Each test gets a fresh main window from the rig through init and loses it in cleanup, so
// history, saved state and open editors never carry from one test to the next.
class TestDocument : public QObject, private MainFrmRig {
    Q_OBJECT

    QAction* Item(const char* name) const {
        // Looks up a menu action by object name among the window's direct children only; nUndo and
        // nRedo are found this way.
        return frm->findChild<QAction*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
    }

private slots:
    void init() {
        SetUp();
        Start();
    }
    void cleanup() { TearDown(); }

    // Editors are handed the main window's document, the edit seam, and its services.
    void windowsAreHandedTheMainWindowsDocument() {
        const ConfigDocument* handed = nullptr;
        const TUiServices* services = nullptr;
        // Replaces the FmFun factory in the window's own services with one that records the
        // context it is handed and returns a FakeEditor, so the command opens no real editor.
        frm->Services().ChildFactories.at(std::size_t(ChildKind::FmFun)) =
            [&](const TUiContext& context) {
                handed = &context.Document;
                services = &context.Services;
                return new FakeEditor(ChildKind::FmFun);
            };
        frm->DoCommand(Command::FmInformation);
        // Compares addresses: the editor got a reference to the window's own document and
        // services, not to a copy of them.
        QCOMPARE(handed, &frm->Document());
        QCOMPARE(services, &frm->Services());
    }

    void failingActionLeavesNothing() {
        ConfigDocument& doc = frm->Document();
        const TConfigState before = TConfigState::Of(All());
        Boxes boxes(Services());
        QSignalSpy edited(&doc, &ConfigDocument::Changed);

        // The action changes a channel and a settings byte before it throws; the checks below
        // expect both changes rolled back, no step kept, no Changed signal, and the exception's
        // text in one error box.
        const bool done = doc.Edit(QStringLiteral("broken"), [this] {
            SetChannelOne(All());
            All().Image[kSettingsBase] = 0x77;
            throw ConvertError(QStringLiteral("'14x.5' is not a frequency"));
        });

        QVERIFY(!done);
        QVERIFY(TConfigState::Of(All()) == before);
        QVERIFY(!frm->Document().Modified());
        QVERIFY(!doc.CanUndo());
        QCOMPARE(edited.count(), 0);
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown[0].kind, 0); // the toolkit's error box
        QCOMPARE(boxes.shown[0].text, QStringLiteral("'14x.5' is not a frequency"));
    }

    void undoAndRedoGiveBackTheExactBytes() {
        ConfigDocument& doc = frm->Document();
        QList<TConfigState> states{TConfigState::Of(All())};
        // Three steps of different kinds, each snapshotted after it: states[0] is the start and
        // states[3] the end.
        for (auto* change : {&SetChannelOne, &SetSquelch, &SwitchModel}) {
            QVERIFY(doc.Edit(QStringLiteral("step"), [this, change] { change(All()); }));
            states << TConfigState::Of(All());
        }
        QVERIFY(!(states[3] == states[2])); // each step changed something

        // Undo walks back from states[2] to states[0], so after three undos nothing is left to
        // undo; redo then walks forward from states[1] to states[3].
        for (int i = 2; i >= 0; --i) {
            frm->DoCommand(Command::Undo);
            QVERIFY2(TConfigState::Of(All()) == states[i], qPrintable(QString::number(i)));
        }
        QVERIFY(!doc.CanUndo());
        for (int i = 1; i <= 3; ++i) {
            frm->DoCommand(Command::Redo);
            QVERIFY2(TConfigState::Of(All()) == states[i], qPrintable(QString::number(i)));
        }
        QCOMPARE(All().ModelCode, states[3].ModelCode);
    }

    void changeNamesWhatDiffers() {
        ConfigDocument& doc = frm->Document();
        QSignalSpy edited(&doc, &ConfigDocument::Changed);
        QVERIFY(doc.Edit(QStringLiteral("channel"), [this] {
            SetChannelOne(All());
            SetField(All(), kVfoChannel, fcRxFreq, QStringLiteral("147.12500"));
            All().Image[kSettingsBase + 1] ^= 1;
        }));
        // Changed carries a TConfigChange as its first argument; this edit touched channel 1,
        // kVfoChannel and a settings byte, so Channels lists both channels in that order, Settings
        // is set, and FmChannels and Identity stay empty.
        const auto change = edited.takeFirst().at(0).value<TConfigChange>();
        QVERIFY(change.Any);
        QCOMPARE(change.Channels, (QList<int>{1, kVfoChannel}));
        QVERIFY(change.FmChannels.isEmpty());
        QVERIFY(change.Settings);
        QVERIFY(!change.Identity);
    }

    void nothingChangedRecordsNoStep() {
        ConfigDocument& doc = frm->Document();
        QVERIFY(doc.Edit(QStringLiteral("nothing"), [] {}));
        // Writing a byte's own value leaves no step: the document looks at what differs, not at
        // what was written.
        QVERIFY(doc.Edit(QStringLiteral("same value"),
                         [this] { All().Image[kSettingsBase] = All().Image[kSettingsBase]; }));
        QVERIFY(!doc.CanUndo());
        QVERIFY(!frm->Document().Modified());
    }

    void nestedEditIsOneStep() {
        ConfigDocument& doc = frm->Document();
        QVERIFY(doc.Edit(QStringLiteral("outer"), [this, &doc] {
            SetChannelOne(All());
            // The inner Edit runs inside the outer one and adds no step of its own: one Undo takes
            // back both the channel and the squelch, and the step bears the outer name.
            doc.Edit(QStringLiteral("inner"), [this] { SetSquelch(All()); });
        }));
        QCOMPARE(doc.UndoText(), QStringLiteral("outer"));
        doc.Undo();
        QVERIFY(!doc.CanUndo());
        QVERIFY(!ChannelInUse(All(), 1));
    }

    // Modified is set by every change and clear exactly when the configuration is the one
    // last saved, also after undo and redo.
    void modifiedFollowsTheSavedState() {
        ConfigDocument& doc = frm->Document();
        doc.Edit(QStringLiteral("a"), [this] { SetChannelOne(All()); });
        QVERIFY(frm->Document().Modified());
        doc.Undo();
        QVERIFY(!frm->Document().Modified()); // back at the state of the new configuration
        doc.Redo();
        QVERIFY(frm->Document().Modified());

        // With a file name set, Save writes without asking, and that state becomes the saved one.
        frm->Document().SetFileName(Path(QStringLiteral("saved.dat")));
        frm->DoCommand(Command::Save);
        QVERIFY(!frm->Document().Modified());
        doc.Undo();
        QVERIFY(frm->Document().Modified());
        doc.Redo();
        QVERIFY(!frm->Document().Modified());

        // A new step after undoing past the save drops the saved state for good.
        doc.Undo();
        doc.Edit(QStringLiteral("b"), [this] { SetSquelch(All()); });
        doc.Undo();
        QVERIFY(frm->Document().Modified());
    }

    // Typing in one field is one step; another field, another kind of edit, an undo or the
    // saved state in between each start a new one.
    void typingInOneFieldIsOneStep() {
        ConfigDocument& doc = frm->Document();
        int fieldA = 0;
        int fieldB = 0;
        // The field's address is the key: calls with the same key in a row merge into one step,
        // and that step takes the latest text as its name.
        const auto type = [this, &doc](const void* field, const char* text, quint8 value) {
            return doc.EditTyping(QLatin1String(text), field,
                                  [this, value] { All().Image[kSettingsBase] = value; });
        };
        const quint8 start = All().Image[kSettingsBase];
        QVERIFY(type(&fieldA, "A 1", 1));
        QVERIFY(type(&fieldA, "A 12", 2));
        QVERIFY(type(&fieldA, "A 123", 3));
        QCOMPARE(doc.UndoText(), QStringLiteral("A 123"));
        QVERIFY(type(&fieldB, "B 4", 4));
        doc.Edit(QStringLiteral("other"), [this] { SetChannelOne(All()); });
        QVERIFY(type(&fieldB, "B 5", 5));

        const QStringList expected{QStringLiteral("B 5"), QStringLiteral("other"),
                                   QStringLiteral("B 4"), QStringLiteral("A 123")};
        QStringList undone;
        // Collects step names newest first; the three A keystrokes became one step, so four steps
        // are undone and the settings byte is back at its start.
        while (doc.CanUndo()) {
            undone << doc.UndoText();
            doc.Undo();
        }
        QCOMPARE(undone, expected);
        QCOMPARE(All().Image[kSettingsBase], start);
        QVERIFY(!frm->Document().Modified());

        // After a save, the next keystroke starts a step of its own, so that undoing it comes
        // back to the saved bytes.
        doc.Redo();
        frm->Document().SetFileName(Path(QStringLiteral("typed.dat")));
        frm->DoCommand(Command::Save);
        QVERIFY(type(&fieldA, "A 9", 9));
        doc.Undo();
        QCOMPARE(All().Image[kSettingsBase], quint8(3));
        QVERIFY(!frm->Document().Modified());
    }

    // After an undo the next keystroke starts a step of its own, even in the field whose typing
    // the step before it was.
    void typingAfterUndoStartsAStep() {
        ConfigDocument& doc = frm->Document();
        int field = 0;
        const auto type = [this, &doc, &field](const char* text, quint8 value) {
            return doc.EditTyping(QLatin1String(text), &field,
                                  [this, value] { All().Image[kSettingsBase] = value; });
        };
        QVERIFY(type("A 7", 7));
        doc.Edit(QStringLiteral("other"), [this] { SetChannelOne(All()); });
        doc.Undo();
        // The undo between them keeps "A 8" out of the "A 7" step even though the field is the
        // same; undoing it leaves 7, with "A 8" still there to redo.
        QVERIFY(type("A 8", 8));
        QCOMPARE(doc.UndoText(), QStringLiteral("A 8"));
        doc.Undo();
        QCOMPARE(All().Image[kSettingsBase], quint8(7));
        QCOMPARE(doc.UndoText(), QStringLiteral("A 7"));
        QVERIFY(doc.CanRedo());
    }

    void readLeavesNoSavedState() {
        ConfigDocument& doc = frm->Document();
        doc.Edit(QStringLiteral("a"), [this] { SetChannelOne(All()); });
        // ResetAfterRead empties the history and sets no saved state, so undoing b lands on the
        // read image yet Modified stays set.
        frm->ResetAfterRead();
        QVERIFY(!doc.CanUndo());
        doc.Edit(QStringLiteral("b"), [this] { SetSquelch(All()); });
        doc.Undo();
        QVERIFY(frm->Document().Modified()); // the read image was never saved
    }

    void fileCommandsStartAFreshHistory_data() {
        QTest::addColumn<Command>("command");
        QTest::newRow("New") << Command::New;
        QTest::newRow("Open") << Command::Open;
    }
    void fileCommandsStartAFreshHistory() {
        QFETCH(Command, command);
        const QString file = Path(QStringLiteral("other.dat"));
        // Open takes this file; the save question is answered No and the file dialog returns it.
        // New uses neither.
        WriteDataFile(All(), file, test::kTestTime);
        ConfigDocument& doc = frm->Document();
        doc.Edit(QStringLiteral("a"), [this] { SetChannelOne(All()); });
        Boxes boxes(Services());
        boxes.answer = kMsgNo; // do not save
        Dialogs files(Services());
        files.paths << file;
        frm->DoCommand(command);
        QVERIFY(!doc.CanUndo());
        QVERIFY(!doc.CanRedo());
        QVERIFY(!Item("nUndo")->isEnabled());
    }

    void editMenuNamesTheStep() {
        ConfigDocument& doc = frm->Document();
        QAction* undo = Item("nUndo");
        QAction* redo = Item("nRedo");
        // With no step to undo, the caption is bare and the action disabled; a step adds its name
        // after "&Undo".
        QCOMPARE(undo->text(), QStringLiteral("&Undo"));
        QVERIFY(!undo->isEnabled());
        QCOMPARE(undo->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
        QCOMPARE(redo->shortcuts(),
                 (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Y")),
                                      QKeySequence(QStringLiteral("Ctrl+Shift+Z"))}));

        doc.Edit(QStringLiteral("Channel 1"), [this] { SetChannelOne(All()); });
        QCOMPARE(undo->text(), QStringLiteral("&Undo Channel 1"));
        QVERIFY(undo->isEnabled());
        QVERIFY(!redo->isEnabled());
        // Triggering the menu action undoes the step, and the step's name moves to the Redo
        // caption.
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
        // Settings and services are copied out before the old window is destroyed; a new window is
        // then built from them with the Chinese catalogue.
        ProgramSettings settings = AppSettings();
        const TUiServices services = Services();
        frm.reset();
        settings.LanguageIndex = 1;
        settings.LanguageName = QStringLiteral("Chinese");
        const LanguageCatalogue catalogue = LanguageCatalogue::Current(settings);
        frm = std::make_unique<MainWindow>(settings, catalogue, services);
        frm->show();
        QCOMPARE(Item("nUndo")->text(), QStringLiteral("撤销(&U)"));
        frm->Document().Edit(QStringLiteral("Channel 1"), [this] { SetChannelOne(All()); });
        // The step's name goes before the trailing accelerator "(&U)", which stays at the end.
        QCOMPARE(Item("nUndo")->text(), QStringLiteral("撤销 Channel 1(&U)"));
    }

    // After undo every open editor is told what was put back, in place.
    void undoReloadsEveryOpenEditor() {
        frm->DoCommand(Command::ChannelEdit);
        frm->DoCommand(Command::FmInformation);
        const QStringList open = OpenEditors();
        frm->Document().Edit(QStringLiteral("a"), [this] { SetChannelOne(All()); });
        // The log is cleared after the edit, so it holds only what the undo did: one deactivate,
        // then one show line for each open editor, in the order ChInfo, InfoEdit, FmFun.
        gLog.clear();
        frm->DoCommand(Command::Undo);
        QCOMPARE(gLog, (QStringList{"deactivate", ShowLine(ChildKind::ChInfo, QStringLiteral("1")),
                                    ShowLine(ChildKind::InfoEdit, QStringLiteral("1")),
                                    ShowLine(ChildKind::FmFun, QStringLiteral("1"))}));
        // The same editors are open as before, so the undo reloaded them in place rather than
        // closing any.
        QCOMPARE(OpenEditors(), open);
    }
};

KX5N_TEST_MAIN(TestDocument)
#include "tst_document.moc"
