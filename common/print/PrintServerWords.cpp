/*
 * Turns English text from the print server into French for the printer's failure and notice
 * sentences. frenchServerWord first tries a table of whole messages, then patterns that cover the
 * whole message. A pattern puts its captured parts into a French template, translating the last
 * part again when it is itself a system error text; anything else is returned as given.
 * frenchServerError prefers a wording chosen by IPP status and falls back to the message, and
 * frenchJobWord prefers the printer's message to the state reasons. withServerWord appends any of
 * these in parentheses.
 */
#include "PrintServerWords.h"

#include <QRegularExpression>

#include <utility>

namespace velmora {

namespace {

// Messages compared without regard to case, without their final full stop.
const std::pair<const char *, const char *> Messages[] = {
    {"Paused", "mise en pause"},
    {"Stopped", "arrêtée"},
    {"Rejecting Jobs", "refuse les travaux"},
    {"Ready to print", "prête à imprimer"},
    {"Connecting to printer", "connexion à l'imprimante"},
    {"Connected to printer", "connectée à l'imprimante"},
    {"Waiting for printer to become available", "en attente de l'imprimante"},
    {"Waiting for job to complete", "en attente de la fin du travail"},
    {"Printer is busy", "imprimante occupée"},
    {"The printer is not responding", "l'imprimante ne répond pas"},
    {"The printer is unreachable at this time", "l'imprimante est injoignable pour le moment"},
    {"The printer is in use", "l'imprimante est occupée"},
    {"The printer or class does not exist", "l'imprimante n'existe pas sur le serveur d'impression"},
    {"The printer or class was not found", "l'imprimante n'existe pas sur le serveur d'impression"},
    {"The printer or class is not shared", "l'imprimante n'est pas partagée"},
    {"Not allowed to print", "impression non autorisée"},
    {"Forbidden", "accès interdit"},
    {"Unauthorized", "authentification requise"},
    {"Job stopped", "travail arrêté"},
    {"Job canceled by user", "travail annulé par un utilisateur"},
    {"Job aborted", "travail abandonné"},
    {"Printer stopped due to backend errors; please consult the error_log file for details",
     "imprimante arrêtée après des erreurs de son programme d'envoi ; le journal du serveur d'impression en dit plus"},
    {"No such file or directory", "fichier ou dossier introuvable"},
    {"Permission denied", "permission refusée"},
    {"Connection refused", "connexion refusée"},
    {"Connection timed out", "délai de connexion dépassé"},
    {"Host is down", "hôte injoignable"},
    {"No route to host", "hôte injoignable"},
    {"Broken pipe", "connexion interrompue"},
    {"Input/output error", "erreur d'entrée-sortie"},
    {"No space left on device", "plus de place sur le disque"},
};

// One English message shape and its French template.
struct Pattern
{
    const char *english; // a regular expression over the whole message
    const char *french; // %1, %2: the captured parts, in French when they are server words themselves
    bool translateLast; // the last captured part is a message of its own (a system error text)
};

// Built on first use and shared by every later call.
const QList<Pattern> &patterns()
{
    static const QList<Pattern> list{
        {R"re(Printer not connected; will retry in (\d+) seconds)re", "imprimante non connectée ; nouvel essai dans %1 secondes",
         false},
        {R"re(Unable to connect to printer; will retry in (\d+) seconds)re",
         "connexion à l'imprimante impossible ; nouvel essai dans %1 secondes", false},
        {R"re(Network host "(.*)" is busy; will retry in (\d+) seconds)re",
         "l'hôte réseau « %1 » est occupé ; nouvel essai dans %2 secondes", false},
        {R"re(Destination "(.*)" is not accepting jobs)re", "l'imprimante « %1 » refuse les travaux", false},
        {R"re(Unable to execute backend command line: (.*))re",
         "le programme d'envoi à l'imprimante n'a pas pu être lancé : %1", true},
        {R"re(Unable to open device file "(.*)": (.*))re", "le périphérique « %1 » n'a pas pu être ouvert : %2", true},
        {R"re(Unable to open print file "(.*)": (.*))re", "le fichier à imprimer « %1 » n'a pas pu être ouvert : %2", true},
    };
    return list;
}

QString withoutFullStop(QString text)
{
    // Spaces are trimmed first so that "Stopped. " still loses its stop; at most one stop is
    // removed.
    text = text.trimmed();
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

} // namespace

QString frenchServerWord(const QString &word)
{
    const QString bare = withoutFullStop(word);
    // Blank text or a lone full stop gives an empty word, which withServerWord then leaves out.
    if (bare.isEmpty())
        return {};
    for (const auto &[english, french] : Messages)
        if (bare.compare(QLatin1String(english), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(french);
    for (const Pattern &pattern : patterns()) {
        // Anchored so that a pattern must cover the whole message, not just a part of it; the
        // expression is compiled again on each call.
        const QRegularExpression expression(QStringLiteral("^(?:%1)$").arg(QLatin1String(pattern.english)),
                                            QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch match = expression.match(bare);
        if (!match.hasMatch())
            continue;
        // capturedTexts() starts with the whole match, dropped here so that parts holds only the
        // groups.
        QStringList parts = match.capturedTexts().mid(1);
        if (pattern.translateLast && !parts.isEmpty())
            parts.last() = frenchServerWord(parts.last());
        const QString french = QString::fromUtf8(pattern.french);
        // Templates have one or two placeholders; value() yields an empty string if a second group
        // is missing.
        return parts.size() == 1 ? french.arg(parts[0]) : french.arg(parts.value(0), parts.value(1));
    }
    // An unknown message is returned trimmed but keeps its full stop, as the server wrote it.
    return word.trimmed();
}

QString frenchServerError(const PrintServerError &error)
{
    // The listed refusal statuses take a fixed sentence whatever the server's message says; the
    // message is used only for other codes.
    switch (error.status) {
    case 0x0401: // forbidden
    case 0x0402: // not authenticated
    case 0x0403: // not authorized
        return QStringLiteral("impression non autorisée");
    case 0x0406: // not found
        return QStringLiteral("l'imprimante n'existe pas sur le serveur d'impression");
    case 0x040A: // document format not supported
        return QStringLiteral("format de document non pris en charge");
    case 0x0500: // internal error
        return QStringLiteral("erreur interne du serveur d'impression");
    case 0x0502: // service unavailable: no answer from the server
        return QStringLiteral("le serveur d'impression ne répond pas");
    case 0x0506: // not accepting jobs
        return QStringLiteral("l'imprimante refuse les travaux");
    case 0x1000: // authentication cancelled
        return QStringLiteral("authentification annulée");
    default:
        // With status 0 and no message this is empty, so the caller's sentence stands alone.
        return frenchServerWord(error.message);
    }
}

QString frenchJobReasons(const QStringList &reasons)
{
    static const std::pair<const char *, const char *> Known[] = {
        {"job-canceled-by-user", "annulé par un utilisateur"},
        {"job-canceled-by-operator", "annulé par l'administrateur de l'imprimante"},
        {"job-canceled-at-device", "annulé sur l'imprimante"},
        {"aborted-by-system", "abandonné par le serveur d'impression"},
        {"document-format-error", "le document n'a pas pu être lu"},
        {"unsupported-document-format", "format de document non pris en charge"},
        {"document-unprintable-error", "le document ne peut pas être imprimé"},
        {"job-hold-until-specified", "retenu jusqu'à une heure fixée"},
        {"job-held-for-review", "retenu pour être vérifié"},
        {"cups-held-for-authentication", "en attente d'une authentification"},
        {"printer-stopped", "l'imprimante est arrêtée"},
        {"printer-stopped-partly", "l'imprimante est en partie arrêtée"},
        {"resources-are-not-ready", "l'imprimante n'est pas prête"},
        {"job-completed-with-errors", "terminé avec des erreurs"},
    };
    QStringList french;
    // The output follows the order of the given reasons. Unknown keywords add nothing, and a
    // wording already added is not repeated, so a keyword listed twice shows once.
    for (const QString &reason : reasons)
        for (const auto &[keyword, words] : Known)
            if (reason == QLatin1String(keyword) && !french.contains(QString::fromUtf8(words)))
                french.append(QString::fromUtf8(words));
    return french.join(QStringLiteral(", "));
}

QString frenchJobWord(const PrintServerJob &job)
{
    const QString said = frenchServerWord(job.printerMessage);
    // The reasons are used only when the printer's message is empty, blank or just a stop.
    return said.isEmpty() ? frenchJobReasons(job.reasons) : said;
}

QString withServerWord(QString sentence, const QString &word)
{
    // An empty word adds nothing, not even the parentheses.
    if (!word.isEmpty())
        sentence += QStringLiteral(" (") + word + u')';
    return sentence;
}

} // namespace velmora
