// kx5n-cli new: a blank configuration for a model and band, as the model dialog makes it.

#include "CliCommands.h"
#include "CliCommon.h"
#include "DataFile.h"
#include "Encodings.h"
#include "ImageCodec.h"
#include "MacType.h"
#include "RadioInfo.h"
#include "TALL.h"

#include <QCommandLineParser>

namespace kx5n::cli {

namespace {

// Band texts carry fixed-width padding (" 27 -  72MHz"); a script should not have to.
QString Squeezed(const QString& text) {
    // Removes every space and lowercases, so " 27 -  72MHz" and "27-72mhz" compare equal.
    QString s = text;
    s.remove(QLatin1Char(' '));
    return s.toLower();
}

// Returns the model's own spelling of the band, padding included, so later band lookups get the
// text the model lists, not the user's.
QString OfferedBand(const TLanguage& messages, const TMacType& model, const QString& wanted) {
    for (const QString& band : model.Bands) {
        if (Squeezed(band) == Squeezed(wanted)) {
            return band;
        }
    }
    // A band the model does not offer is a usage error; the message lists every band the model
    // offers.
    throw CliError(ExitUsage, QStringLiteral("%1\n--band %2: the %3 offers %4")
                                  .arg(messages.FrqError, Echoed(wanted), model.Code,
                                       model.Bands.join(QStringLiteral(", "))));
}

// The code is trimmed and upper-cased before lookup, so " 5n56" finds 5N56; an unknown code is
// refused with ExitFile and the list of known codes.
const TMacType& ChosenModel(const TLanguage& messages, const QString& code) {
    const TMacType* model = KnownModels().FindByCode(code.trimmed().toUpper());
    if (model != nullptr) {
        return *model;
    }
    // The list of model codes is built only on failure, for the message.
    QStringList codes;
    for (int i = 0; i < KnownModels().Count(); ++i) {
        codes.append(KnownModels().Items(i)->Code);
    }
    throw CliError(ExitFile,
                   QStringLiteral("%1\n--model %2: no such model; the models are %3")
                       .arg(messages.ModError, Echoed(code), codes.join(QStringLiteral(", "))));
}

// "136.2-170" into two numbers.
std::pair<double, double> ParseLimits(const TLanguage& messages, const QString& text) {
    // Exactly one '-' must separate the limits: a negative number or any other extra dash gives
    // more than two parts and is refused.
    const QStringList parts = text.split(QLatin1Char('-'));
    if (parts.size() == 2) {
        // A ConvertError from either half is dropped so that every bad form ends in the one
        // message below.
        try {
            return {ParseDecimal(parts[0]), ParseDecimal(parts[1])};
        } catch (const ConvertError&) {
        }
    }
    throw CliError(ExitUsage,
                   QStringLiteral("%1\n--limits expects LOW-HIGH in MHz, such as 136.2-170, not "
                                  "'%2'")
                       .arg(messages.OutRange, Echoed(text)));
}

} // namespace

namespace {

// The options, for the parser and for the table of commands.
struct NewOptions {
    // Without --model the command takes KnownModels().Items(0).
    QCommandLineOption Model{QStringLiteral("model"),
                             QStringLiteral("Model code (default: the first, 5N56)."),
                             QStringLiteral("CODE")};
    QCommandLineOption Band{
        QStringLiteral("band"),
        QStringLiteral("Band the model offers, such as \"400 - 520MHz\" (default: its own)."),
        QStringLiteral("TEXT")};
    // The limits are checked against the band only after it is chosen, in CmdNew.
    QCommandLineOption Limits{
        QStringLiteral("limits"),
        QStringLiteral("User-defined limits in MHz inside the band, such as 136.2-170."),
        QStringLiteral("LO-HI")};
    QCommandLineOption Out =
        OutputOption(QStringLiteral("The data file to write."), QStringLiteral("FILE"));

    QList<QCommandLineOption> All() const { return {Model, Band, Limits, Out}; }
};

} // namespace

QList<QCommandLineOption> CmdNewOptions() {
    return NewOptions().All();
}

// Chooses the model, then the band, then optional user limits, builds a blank image and writes it
// to the required output file.
int CmdNew(const CliContext& context, const QStringList& args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Writes a new configuration for a model and band to FILE."));
    const NewOptions o;
    parser.addOptions(o.All());
    if (!ParseArguments(parser, args)) {
        return ExitOk;
    }
    if (!parser.positionalArguments().isEmpty()) {
        throw CliError(ExitUsage, QStringLiteral("%1: unexpected argument '%2'")
                                      .arg(args[0], Echoed(parser.positionalArguments().first())));
    }
    // RequiredOutput makes the output file compulsory for this command.
    const QString out = RequiredOutput(parser, o.Out, args[0]);
    const TLanguage& messages = context.Messages();

    const TMacType& model = parser.isSet(o.Model) ? ChosenModel(messages, parser.value(o.Model))
                                                  : *KnownModels().Items(0);
    const QString band = parser.isSet(o.Band) ? OfferedBand(messages, model, parser.value(o.Band))
                                              : model.DefaultBand;

    QString bandText = band;
    // The code comes from the band's text; user limits replace both text and code with those of
    // the band MakeUserBand derives.
    quint8 bandCode = KnownBands().CodeOf(band);
    if (parser.isSet(o.Limits)) {
        const QString limits = parser.value(o.Limits);
        const auto [lower, upper] = ParseLimits(messages, limits);
        // MakeUserBand returns nothing when the limits are out of order or outside the band, and
        // that is refused as a usage error.
        const std::optional<UserBand> user = MakeUserBand(band, lower, upper);
        if (!user) {
            throw CliError(ExitUsage,
                           QStringLiteral("%1\n--limits %2: the lower limit must lie below the "
                                          "upper and both inside the band %3")
                               .arg(messages.ErrRange, Echoed(limits), band.simplified()));
        }
        bandText = user->BandText;
        bandCode = user->BandCode;
    }
    TALL config;
    // Model and band are set before NewImage, which builds the blank image for them.
    SelectModelBand(config, model.Code, bandText, bandCode, true);
    NewImage(config, context.Now());
    // The same clock, context.Now(), goes to both the image and the written file.
    WriteDataFile(config, out, context.Now());
    return ExitOk;
}

} // namespace kx5n::cli
