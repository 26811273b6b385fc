// kx5n-screenshot: the desktop program's main window as the program opens it, holding a
// demonstration configuration with the channel grid and the channel form open, saved as a PNG
// picture. scripts/screenshot.sh makes the README's picture with it.
//
//   kx5n-screenshot [--language NAME] OUT.png
//
// Exit codes: 0 written, 1 bad arguments, 2 the picture could not be made or written.

#include "ChannelCsv.h"
#include "CsvImport.h"
#include "Errors.h"
#include "ImageCodec.h"
#include "ProgramStart.h"
#include "QtMessages.h"
#include "SysInfo.h"
#include "app/MainWindow.h"
#include "app/Startup.h"
#include "common/ConfigDocument.h"
#include "common/EditorHost.h"
#include "common/MessageBox.h"
#include "common/UiServices.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTextStream>

#include <optional>

namespace {

using namespace kx5n;

constexpr int kExitOk = 0;
constexpr int kExitUsage = 1;
constexpr int kExitFailed = 2;

const char kUsage[] = "Usage: kx5n-screenshot [--language NAME] OUT.png\n"
                      "NAME is a language file of the program (English, Chinese); default "
                      "English.\n";

// The picture's size: the channel grid whole beside the command tree, with room below its
// channels for the form.
constexpr QSize kWindowSize(1320, 800);

// What the caption, status bar and port show do not depend on the machine the picture is made
// on, so a new picture differs from the old one only where the program changed.
const QString kShownFile = QStringLiteral("/home/user/radios/club-2m.dat");
const QString kShownPort = QStringLiteral("/dev/ttyUSB0");
const QDateTime kShownTime(QDate(2024, 5, 18), QTime(10, 30, 0));

// The channel the form shows: a repeater with a tone squelch.
constexpr int kFormChannel = 3;
constexpr int kRxFrequencyColumn = 1; // the grid's cell that a click on the row would select
// The form's distance from the workspace's lower right corner, where it covers no channel.
constexpr int kFormMargin = 16;

// An amateur 2 m set as the channel CSV holds it (US band plan): the calling channel and a
// simplex one, repeaters with their offsets and tones, APRS left out of the scan and a weather
// channel the radio only listens to. Ten channels leave room below them for the form.
const char kDemoChannels[] =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
    "Mode,Power,Skip,TxStop\n"
    "1,CALL,146.520000,,0.000000,,88.5,88.5,023,NN,FM,High,,No\n"
    "2,RPT1,146.940000,-,0.600000,Tone,100.0,88.5,023,NN,FM,High,,No\n"
    "3,RPT2,147.195000,+,0.600000,TSQL,88.5,123.0,023,NN,FM,High,,No\n"
    "4,RPT3,145.350000,-,0.600000,Tone,136.5,88.5,023,NN,FM,High,,No\n"
    "5,LINK,147.060000,+,0.600000,DTCS,88.5,88.5,023,NN,FM,High,,No\n"
    "6,SKYWRN,146.850000,-,0.600000,Tone,146.2,88.5,023,NN,FM,High,,No\n"
    "7,NET,147.330000,+,0.600000,TSQL,88.5,131.8,023,NN,NFM,Low,,No\n"
    "8,SIMP1,146.550000,,0.000000,,88.5,88.5,023,NN,FM,Low,,No\n"
    "9,APRS,144.390000,,0.000000,,88.5,88.5,023,NN,FM,High,S,No\n"
    "10,WX1,162.550000,,0.000000,,88.5,88.5,023,NN,NFM,Low,,Yes\n";

// Broadcast stations for the FM radio, in MHz as the FM window takes them.
const char* const kDemoFmStations[] = {"88.5", "91.3", "95.7", "101.1", "104.3", "107.9"};

struct TArguments {
    QString Language = QStringLiteral("English");
    QString Output;
};

std::optional<TArguments> ParseArguments(const QStringList& args) {
    TArguments parsed;
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--language") && i + 1 < args.size())
            parsed.Language = args.at(++i);
        else if (parsed.Output.isEmpty() && !args.at(i).startsWith(QLatin1Char('-')))
            parsed.Output = args.at(i);
        else
            return std::nullopt;
    }
    if (parsed.Output.isEmpty())
        return std::nullopt;
    return parsed;
}

// The program's folder as an installation has it, with the settings chosen for the picture:
// the language and the port. Throws FileError when the files cannot be copied, Error when the
// language has no file of the program's.
void PrepareProgramFolder(const QString& folder, const QString& language) {
    for (const char* name : {"SysInfo.Ini", "English.Ini", "Chinese.Ini"}) {
        const QString from = QStringLiteral(KX5N_RESOURCES "/") + QLatin1String(name);
        if (!QFile::copy(from, folder + QLatin1Char('/') + QLatin1String(name)))
            throw FileError(QStringLiteral("cannot copy %1 to %2").arg(from, folder));
    }
    // The program's own settings code writes the choice, as Language File Setup would.
    ProgramSettings settings = ReadProgramStart(folder).Settings;
    QStringList displayNames;
    QStringList languageNames;
    ReadLanguageNames(settings, displayNames, languageNames);
    const auto index = languageNames.indexOf(language);
    if (index < 0 || !QFile::exists(LanguageFilePath(settings, language)))
        throw Error(QStringLiteral("no language file %1.Ini").arg(language));
    settings.LanguageIndex = int(index);
    settings.PortName = kShownPort;
    SaveSysInfo(settings);
}

// Fills the blank configuration the main window started with, through the model's own import
// and codec, as a user who imported the club's channel list would have it. Throws Error when
// the program would store any channel otherwise than the list says.
void FillDemoConfiguration(ConfigDocument& document) {
    TALL& all = document.Config();
    const TCsvImportResult imported =
        ImportChannelCsv(all, ParseChannelCsv(QByteArray(kDemoChannels), TLanguage()),
                         TCsvImportOptions{}, TLanguage());
    if (!imported.Lines.isEmpty())
        throw Error(QStringLiteral("the demonstration channels do not fit:\n") +
                    imported.Lines.join(QLatin1Char('\n')));
    int k = 0;
    for (const char* station : kDemoFmStations)
        WriteFmChannel(all, k++, QLatin1String(station));
    document.SetCurrentChannel(kFormChannel);
}

// Shows the configuration as after opening its file: the caption names the file, the grid
// reopens with the form beside it, and nothing counts as modified.
void ShowDemo(MainWindow& mainFrm) {
    mainFrm.Document().SetFileName(kShownFile);
    mainFrm.Document().Replaced();

    // The grid's current row is the form's channel, as a click on that row would make it.
    auto* grid = mainFrm.findChild<QAbstractItemView*>(QStringLiteral("gvData"));
    if (!grid)
        throw Error(QStringLiteral("the channel grid did not open"));
    grid->setCurrentIndex(grid->model()->index(kFormChannel - 1, kRxFrequencyColumn));
    mainFrm.DoCommand(Command::ChannelEdit);
}

// The form goes where a user would drag it: into the workspace's lower right corner.
void PlaceForm(MainWindow& mainFrm) {
    const auto* form = mainFrm.findChild<QWidget*>(QStringLiteral("fInfoEdit"));
    auto* frame = form ? qobject_cast<QMdiSubWindow*>(form->parentWidget()) : nullptr;
    if (!frame || !frame->mdiArea())
        throw Error(QStringLiteral("the channel form did not open"));
    const QSize area = frame->mdiArea()->viewport()->size();
    frame->move(area.width() - frame->width() - kFormMargin,
                area.height() - frame->height() - kFormMargin);
}

// Every layout and paint request is handled before the picture is taken.
void Settle() {
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

} // namespace

int main(int argc, char** argv) {
    // The toolkit's notes (no window manager offscreen) are not the tool's to report.
    FilterQtMessages();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream errors(stderr);

    const std::optional<TArguments> args = ParseArguments(QCoreApplication::arguments());
    if (!args) {
        errors << kUsage;
        return kExitUsage;
    }

    // A box would wait for a click no one gives: every message ends the run with its text.
    QStringList boxes;
    TUiServices services;
    services.MessageBox = [&boxes](const QString&, const QString& text, int, const QString&, int) {
        boxes << text;
        return kMsgNo;
    };
    services.StartupPorts = [] { return QStringList{kShownPort}; };
    services.Clock = [] { return kShownTime; };
    // Both languages of the program write '.' decimals; the picture does not follow the machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

    QTemporaryDir folder;
    try {
        if (!folder.isValid())
            throw FileError(QStringLiteral("no temporary folder: %1").arg(folder.errorString()));
        PrepareProgramFolder(folder.path(), args->Language);
    } catch (const FileError& e) {
        errors << "kx5n-screenshot: " << e.message() << '\n';
        return kExitFailed;
    } catch (const Error& e) {
        errors << "kx5n-screenshot: " << e.message() << '\n';
        return kExitUsage;
    }

    const auto mainFrm = OpenMainWindow(folder.path(), std::move(services));
    // The program opens maximised; the picture has a size of its own, taken before the grid
    // reopens, since the grid fits its height to the workspace when it opens.
    mainFrm->showNormal();
    mainFrm->setGeometry(QRect(QPoint(0, 0), kWindowSize));
    Settle();
    try {
        FillDemoConfiguration(mainFrm->Document());
        ShowDemo(*mainFrm);
        Settle();
        PlaceForm(*mainFrm);
    } catch (const Error& e) {
        errors << "kx5n-screenshot: " << e.message() << '\n';
        return kExitFailed;
    }
    // Fitting the window to the screen it first opened on may have made it smaller.
    mainFrm->setGeometry(QRect(QPoint(0, 0), kWindowSize));
    Settle();
    if (!boxes.isEmpty()) {
        errors << "kx5n-screenshot: the program showed a message: " << boxes.join(QLatin1Char('\n'))
               << '\n';
        return kExitFailed;
    }

    const QPixmap picture = mainFrm->grab();
    if (picture.isNull() || !picture.save(args->Output, "PNG")) {
        errors << "kx5n-screenshot: cannot write " << args->Output << '\n';
        return kExitFailed;
    }
    return kExitOk;
}
