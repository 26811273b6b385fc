// kx5n-radiosim: a simulated radio on a pseudo-terminal, for trying the program without hardware.

#include "Clock.h"
#include "RadioSim.h"

#include "ImageCodec.h"
#include "InputFile.h"
#include "MacType.h"
#include "MessageText.h"
#include "ProgramStart.h"
#include "TALL.h"
#include "TLanguage.h"
#include "Version.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <csignal>
#include <cstdio>
#include <ctime>
#include <new>

namespace {

using namespace kx5n;

// Refused arguments end with kExitUsage (a name Qt cannot carry, a stray argument, or any option
// ReadSimArguments rejects). A memory that cannot be had, or a pseudo-terminal that cannot be
// opened, ends with kExitFailure.
constexpr int kExitOk = 0;
constexpr int kExitUsage = 1;
constexpr int kExitFailure = 2;

// Paths and codes from the command line or a memory file may hold any character: control
// characters go out as escapes, never to the terminal as they are.
void Print(const QString& line) {
    // The escaping is done before the newline is added, so the line break itself goes out as
    // written. Print also serves as the radio's Log on its own thread, and the flush gets each
    // event line out at once even when stdout is a pipe.
    std::fputs(qPrintable(VisibleMessage(line) + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

// stderr is unbuffered by default in C, so no flush is needed here, unlike Print.
void Complain(const QString& message) {
    std::fputs(
        qPrintable(QStringLiteral("kx5n-radiosim: ") + VisibleMessage(message) + QLatin1Char('\n')),
        stderr);
}

// Reads a number option; absent gives def. Decimal, or hexadecimal with "0x".
bool NumberOption(const QCommandLineParser& parser, const QString& name, int def, int min,
                  int& value) {
    // The default is stored first, so an absent option still leaves a usable value. On refusal the
    // value holds whatever was parsed, and the caller must not use it.
    value = def;
    if (!parser.isSet(name)) {
        return true;
    }
    bool ok = false;
    // Base 0 takes the C prefixes: "0xF2" and "242" both give 242.
    value = parser.value(name).toInt(&ok, 0);
    // Only a lower bound is checked. With min 1, "--sessions 0" is refused even though 0 is the
    // unlimited default, and a fault block can be -1 (off) only by leaving the option out.
    if (!ok || value < min) {
        std::fprintf(stderr, "kx5n-radiosim: --%s needs a number of at least %d\n",
                     qPrintable(name), min);
        return false;
    }
    return true;
}

// A new configuration from the model library, for the given model when it is registered.
RadioMemory NewConfiguration(const QString& code) {
    // An empty library throws an Error. LoadMemory catches it, which gives exit code 2.
    if (KnownModels().Count() == 0) {
        throw Error(QStringLiteral("the model library registered no models"));
    }
    TALL config;
    const QDateTime now = SystemNow();
    StartNewConfiguration(config, now);
    // An empty or unregistered code leaves the fresh configuration as it is. Only a registered
    // model gets its default band and a new image; WriteIdentityOptions still writes an
    // unregistered code into the identity afterwards.
    if (const TMacType* model = code.isEmpty() ? nullptr : KnownModels().FindByCode(code)) {
        SelectModelBand(config, model->Code, model->DefaultBand, 0xF0, true);
        NewImage(config, now);
    }
    RadioMemory memory;
    std::copy(config.Image.begin(), config.Image.end(), memory.begin());
    return memory;
}

// The options, each with its description and value name.
QList<QCommandLineOption> SimOptions() {
    // An option with a value name takes a value. One without a value name is a switch read with
    // isSet.
    return {
        {QStringLiteral("model"),
         QStringLiteral("The model code of the identity (default: the new configuration's)."),
         QStringLiteral("CODE")},
        {QStringLiteral("band-code"),
         QStringLiteral("The band code of the identity, e.g. 242 or 0xF2."), QStringLiteral("N")},
        {QStringLiteral("image"),
         QStringLiteral("The radio's memory from a data file (default: a new configuration)."),
         QStringLiteral("FILE.dat")},
        {QStringLiteral("serial"),
         QStringLiteral("The radio's serial number (at most 16 characters, padded with blanks)."),
         QStringLiteral("TEXT")},
        {QStringLiteral("link"), QStringLiteral("Make PATH a symbolic link to the device."),
         QStringLiteral("PATH")},
        {QStringLiteral("pace"),
         QStringLiteral("Move bytes at 2400 baud 8N2 (11 bits, about 4.583 ms a byte), both "
                        "ways.")},
        {QStringLiteral("latency"),
         QStringLiteral("Wait MS milliseconds after each command before answering."),
         QStringLiteral("MS")},
        {QStringLiteral("save"),
         QStringLiteral("Save the memory as a data file after each session that wrote blocks."),
         QStringLiteral("FILE.dat")},
        {QStringLiteral("sessions"),
         QStringLiteral("End after N sessions closed by 'E' (default: run until a signal)."),
         QStringLiteral("N")},
        {QStringLiteral("fault-stray-before-ack"),
         QStringLiteral("Send one stray 0x00 before the 0x06 that answers \"PROGRAM\".")},
        {QStringLiteral("fault-unknown-identity"),
         QStringLiteral("Report the model code \"5N00\", which no model has.")},
        {QStringLiteral("fault-silence-at"),
         QStringLiteral("Answer nothing from the moment block N is asked for, until the next "
                        "\"PROGRAM\"."),
         QStringLiteral("N")},
        {QStringLiteral("fault-bad-ack-at"),
         QStringLiteral("Answer 0x15 in place of 0x06 to the acknowledgement of block N's read, "
                        "and to block N's write (which is then not stored)."),
         QStringLiteral("N")},
        {QStringLiteral("fault-short-at"),
         QStringLiteral("Send only the first 10 of the 20 bytes of block N's read answer; leave "
                        "block N's write unstored and unanswered."),
         QStringLiteral("N")},
        {QStringLiteral("fault-lose-write-at"),
         QStringLiteral("Acknowledge block N's write but keep the old contents."),
         QStringLiteral("N")},
        {QStringLiteral("fault-flip-once-at"),
         QStringLiteral("Flip the lowest bit of the first data byte in the first answer to block "
                        "N's read, as noise on the line would; later reads of it are sound."),
         QStringLiteral("N")},
        {QStringLiteral("fault-echo"),
         QStringLiteral("Be an echoing cable: send every byte heard straight back, ahead of the "
                        "radio's answer.")},
        {QStringLiteral("fault-hangup-at"),
         QStringLiteral("Drop the line (close the device) when block N is asked for, and end."),
         QStringLiteral("N")},
    };
}

// What the command line asks of the radio, the memory aside.
struct SimArguments {
    RadioSimOptions Sim;
    int BandCode = -1;
    QString Model;
    QByteArray Serial;
};

// The options other than the memory's: false, with the reason told, when one is refused.
bool ReadSimArguments(const QCommandLineParser& parser, SimArguments& a) {
    // The references alias fields of a, so every parsed value lands straight in the caller's
    // result.
    RadioSimOptions& sim = a.Sim;
    int& bandCode = a.BandCode;
    // Evaluation stops at the first refused option, and NumberOption has already printed why. A
    // band code of -1 means keep the memory's own.
    if (!NumberOption(parser, QStringLiteral("band-code"), -1, 0, bandCode) ||
        !NumberOption(parser, QStringLiteral("latency"), 0, 0, sim.LatencyMs) ||
        !NumberOption(parser, QStringLiteral("sessions"), 0, 1, sim.Sessions) ||
        !NumberOption(parser, QStringLiteral("fault-silence-at"), -1, 0, sim.Faults.SilenceAt) ||
        !NumberOption(parser, QStringLiteral("fault-bad-ack-at"), -1, 0, sim.Faults.BadAckAt) ||
        !NumberOption(parser, QStringLiteral("fault-short-at"), -1, 0, sim.Faults.ShortAt) ||
        !NumberOption(parser, QStringLiteral("fault-hangup-at"), -1, 0, sim.Faults.HangupAt) ||
        !NumberOption(parser, QStringLiteral("fault-flip-once-at"), -1, 0, sim.Faults.FlipOnceAt) ||
        !NumberOption(parser, QStringLiteral("fault-lose-write-at"), -1, 0,
                      sim.Faults.LoseWriteAt)) {
        return false;
    }
    // The band code is stored in one byte, so the upper bound NumberOption lacks is checked here;
    // "--band-code 0x100" (256) is refused.
    if (bandCode > 255) {
        std::fprintf(stderr, "kx5n-radiosim: --band-code must lie in 0..255\n");
        return false;
    }
    a.Model = parser.value(QStringLiteral("model"));
    const QString& model = a.Model;
    // An empty Model later means the option was absent. A given code must be exactly four
    // characters, so "--model ''" is refused instead of being read as absent.
    if (parser.isSet(QStringLiteral("model")) &&
        (model.size() != 4 || model.toLatin1().size() != 4)) {
        std::fprintf(stderr, "kx5n-radiosim: --model needs a code of 4 characters\n");
        return false;
    }
    // The length limit applies to the Latin-1 bytes, which are what gets copied into memory.
    a.Serial = parser.value(QStringLiteral("serial")).toLatin1();
    const QByteArray& serial = a.Serial;
    if (serial.size() > kSerialSize) {
        std::fprintf(stderr, "kx5n-radiosim: --serial holds at most %d characters\n", kSerialSize);
        return false;
    }
    sim.Pace = parser.isSet(QStringLiteral("pace"));
    sim.LinkPath = parser.value(QStringLiteral("link"));
    sim.SavePath = parser.value(QStringLiteral("save"));
    // The count field could send several stray bytes, but the command line offers only none or
    // one.
    sim.Faults.StrayBeforeAck = parser.isSet(QStringLiteral("fault-stray-before-ack")) ? 1 : 0;
    sim.Faults.UnknownIdentity = parser.isSet(QStringLiteral("fault-unknown-identity"));
    sim.Faults.Echo = parser.isSet(QStringLiteral("fault-echo"));
    sim.Log = Print;

    return true;
}

// The radio's memory from --image, else a new configuration: false, with the reason told, when
// neither can be had.
bool LoadMemory(const QCommandLineParser& parser, SimArguments& a) {
    // --image takes precedence. In that case Model only overwrites the identity's code later, with
    // no new band or image chosen for it.
    RadioSimOptions& sim = a.Sim;
    const QString& model = a.Model;
    try {
        sim.Memory = parser.isSet(QStringLiteral("image"))
                         ? ReadRadioMemoryFile(parser.value(QStringLiteral("image")))
                         : NewConfiguration(model);
    } catch (const Error& e) {
        Complain(e.message());
        return false;
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "kx5n-radiosim: %s\n", qPrintable(TLanguage().OutOfMemory));
        return false;
    }
    return true;
}

// The model, band code and serial number the options give, written over the memory's own.
void WriteIdentityOptions(const QCommandLineParser& parser, SimArguments& a) {
    RadioSimOptions& sim = a.Sim;
    const QString& model = a.Model;
    const int bandCode = a.BandCode;
    const QByteArray& serial = a.Serial;
    // The identity the radio reports is its identity block, so the options are written there.
    sim.Memory[kIdentityBase] = 'P';
    if (!model.isEmpty()) {
        const QByteArray code = model.toLatin1();
        std::copy(code.begin(), code.end(), sim.Memory.begin() + kIdentityBase + 1);
    }
    // -1 (option absent) keeps the loaded or new band code; for example, 0xF2 is stored as 242.
    if (bandCode >= 0) {
        sim.Memory[kIdentityBase + 5] = quint8(bandCode);
    }
    if (parser.isSet(QStringLiteral("serial"))) {
        // Short serials are padded with blanks to kSerialSize, so "AB" fills the field with "AB"
        // followed by blanks, and an empty --serial blanks the whole field.
        const QByteArray padded = serial.leftJustified(kSerialSize, ' ');
        std::copy(padded.begin(), padded.end(), sim.Memory.begin() + kSerialBase);
    }
}

// Runs the radio until its sessions are done, it hangs up or a stop signal comes.
int RunRadio(RadioSimOptions sim) {
    // The signals are taken by this thread alone, with sigtimedwait; the radio's thread
    // inherits the mask and is never interrupted.
    sigset_t stopSignals;
    // The mask must be set before radio.start() creates the thread. Set afterwards, a signal could
    // be delivered to the radio's thread and interrupt its poll and sleeps.
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // On an early return the destructor stops the radio, closing the device and removing the link.
    RadioSim radio(std::move(sim));
    try {
        radio.start();
    } catch (const Error& e) {
        Complain(e.message());
        return kExitFailure;
    }
    // Each call to memory() locks and copies the whole image; the model code is the four bytes
    // after the 'P'.
    const QByteArray code(reinterpret_cast<const char*>(radio.memory().data() + kIdentityBase + 1),
                          4);
    Print(FillIn(
        u"kx5n-radiosim: model %1, band code 0x%2, device %3%4", QString::fromLatin1(code),
        QStringLiteral("%1").arg(radio.memory()[kIdentityBase + 5], 2, 16, QLatin1Char('0')),
        radio.devicePath(),
        radio.linkPath().isEmpty() ? QString() : QStringLiteral(", link ") + radio.linkPath()));

    // waitFinished(0) only checks the flag. The wait for a signal then blocks up to 100 ms, so a
    // radio that ends by itself is noticed within about that long.
    const timespec tick{0, 100000000L};
    while (!radio.waitFinished(0)) {
        // sigtimedwait returns the signal number, or -1 on a timeout or interruption, so only a
        // real stop signal breaks the loop.
        if (sigtimedwait(&stopSignals, nullptr, &tick) > 0) {
            break;
        }
    }
    // stop runs after a natural end too, so the device is closed and the link removed in every
    // case. A hang-up, finished sessions and a signal all exit with 0.
    radio.stop();
    return kExitOk;
}

} // namespace

int main(int argc, char* argv[]) {
    // The parser's process call needs the application object, and it exits by itself on --help,
    // --version or an unknown option.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kx5n-radiosim"));
    QCoreApplication::setApplicationVersion(QLatin1String(kVersion));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "A simulated KX-5N radio: answers the clone exchange on a pseudo-terminal.\n"
        "Open the device it prints (or the --link) at 2400 baud 8N2. Faults count blocks from 0\n"
        "(block n is address n x 16) and, but for the flip, apply in every session. It ends\n"
        "after --sessions sessions closed by 'E', at a hang-up, or on SIGINT or SIGTERM,\n"
        "removing its link.\n"
        "Exit codes: 0 done, 1 bad arguments, 2 the memory file or the device failed."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOptions(SimOptions());
    // A file name Qt cannot carry byte for byte would name another file.
    const QString unfaithful = UnfaithfulArgument(argc, argv);
    // The check runs on the raw argv before Qt parses it, so a name Qt would alter never reaches
    // an option.
    if (!unfaithful.isEmpty()) {
        std::fprintf(stderr, "kx5n-radiosim: %s\n", qPrintable(unfaithful));
        return kExitUsage;
    }
    parser.process(app);
    if (!parser.positionalArguments().isEmpty()) {
        Complain(QStringLiteral("unexpected argument ") +
                 parser.positionalArguments().constFirst());
        return kExitUsage;
    }
    // The order matters: options first, then the memory, then the identity overwrite. Writing the
    // identity before LoadMemory would have the loaded or new memory replace it.
    SimArguments a;
    if (!ReadSimArguments(parser, a))
        return kExitUsage;
    if (!LoadMemory(parser, a))
        return kExitFailure;
    WriteIdentityOptions(parser, a);
    return RunRadio(std::move(a.Sim));
}
