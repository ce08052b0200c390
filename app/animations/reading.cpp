/*
 * Keeps the reading switches, loads the typeface and supplies the texts put into the chapter
 * pages. Switches go out through put or reset to write_out, which holds in memory what the store
 * could not keep; get asks that memory before the store. One table of faces serves both
 * load_qt_font, for the program's own widgets, and easier_reading_css, for the page. The scripts
 * come from Qt resources, each read on first use and then kept; the style sheet is joined to its
 * installer by easier_reading_js, quoted by js_string.
 */
#include "app/animations/reading.h"

#include "stability/tables/store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>
#include <QVariant>

// The page scripts live in the library's resources, which a static library
// must register itself.
static void register_reading_scripts() { Q_INIT_RESOURCE(reading); }

namespace app::reading {

namespace {

// Gives an empty text when the resource cannot be opened. The callers keep the result in a static,
// so a failed first read lasts for the run.
QString script(const char* name)
{
    // The static makes the registration run once, before the first file is opened. It goes through
    // a function at global scope because Q_INIT_RESOURCE cannot be used inside a namespace.
    static const bool registered = (register_reading_scripts(), true);
    Q_UNUSED(registered);
    QFile file(QStringLiteral(":/corvalen/reading/%1").arg(QLatin1String(name)));
    if (!file.open(QIODevice::ReadOnly)) {
        return QString();
    }
    return QString::fromUtf8(file.readAll());
}

QString settings_key(const QString& key) { return QStringLiteral("reading/") + key; }

// The switches put this run that the store could not keep, by key.
QMap<QString, bool>& unsaved()
{
    static QMap<QString, bool> held;
    return held;
}

// Writes `store` out; the switches it could not keep are held for the run.
void write_out(QSettings& store, const QMap<QString, bool>& switches)
{
    // sync() comes first, since a failed write shows in status() only once it has been tried.
    store.sync();
    const bool kept = store.status() == QSettings::NoError && store.isWritable();
    for (auto it = switches.cbegin(); it != switches.cend(); ++it) {
        if (kept) {
            // A value held from an earlier failure must go, or get would keep preferring it to the
            // stored one.
            unsaved().remove(it.key());
        } else {
            unsaved().insert(it.key(), it.value());
        }
    }
}

// The type that comes back depends on the store's format: a text-based one returns a stored true
// as the string "true". Anything unlisted reads as off, so 2, "TRUE" and an absent value are all
// off.
bool reads_on(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::QString: {
        const QString text = value.toString();
        return text == QLatin1String("true") || text == QLatin1String("True") || text == QLatin1String("1");
    }
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return value.toDouble() == 1.0;
    default:
        return false;
    }
}

}  // namespace

// These strings are also the keys of LABELS and TIPS, and reset walks this list: a new switch
// needs an entry in all three.
const QStringList& KEYS()
{
    static const QStringList keys = {QStringLiteral("easier_reading"), QStringLiteral("slower_motion"),
                                     QStringLiteral("numbers_with_units")};
    return keys;
}

const QMap<QString, QString>& LABELS()
{
    static const QMap<QString, QString> labels = {
        {QStringLiteral("easier_reading"), QStringLiteral("Easier reading")},
        {QStringLiteral("slower_motion"), QStringLiteral("Slower motion")},
        {QStringLiteral("numbers_with_units"), QStringLiteral("Numbers with units")},
    };
    return labels;
}

const QMap<QString, QString>& TIPS()
{
    static const QMap<QString, QString> tips = {
        {QStringLiteral("easier_reading"),
         QStringLiteral("A clearer typeface, a cream page, wider spacing and shorter lines, for dyslexic readers")},
        {QStringLiteral("slower_motion"), QStringLiteral("Every animation at half speed")},
        {QStringLiteral("numbers_with_units"),
         QStringLiteral("Every readout shows its unit, with the same number of decimals, for dyscalculic readers")},
    };
    return tips;
}

// ---------------------------------------------------------------------------
// The settings store

std::unique_ptr<QSettings> settings()
{
    return std::make_unique<QSettings>(QString::fromLatin1(ORGANISATION), QString::fromLatin1(APPLICATION));
}

bool get(const QString& key)
{
    if (const auto held = unsaved().constFind(key); held != unsaved().cend()) {
        return held.value();
    }
    return reads_on(settings()->value(settings_key(key)));
}

void put(const QString& key, bool on)
{
    const std::unique_ptr<QSettings> store = settings();
    store->setValue(settings_key(key), on);
    write_out(*store, {{key, on}});
}

void reset()
{
    const std::unique_ptr<QSettings> store = settings();
    QMap<QString, bool> switches;
    for (const QString& key : KEYS()) {
        store->setValue(settings_key(key), false);
        switches.insert(key, false);
    }
    write_out(*store, switches);
}

bool saved() { return settings()->isWritable(); }

// ---------------------------------------------------------------------------
// The typeface

QString font_dir()
{
    return QDir(QString::fromStdString(stability::data_dir().string())).filePath(QStringLiteral("fonts"));
}

std::optional<QString> load_qt_font()
{
    // Qt's font database needs a QGuiApplication; with no application object, or only a console
    // one, nothing is loaded.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        return std::nullopt;
    }
    std::optional<QString> family;
    const QDir folder(font_dir());
    for (const FontFace& face : FONT_FILES) {
        const QString path = folder.filePath(QLatin1String(face.file));
        if (!QFileInfo::exists(path)) {
            continue;
        }
        const int id = QFontDatabase::addApplicationFont(path);
        if (id < 0) {
            continue;
        }
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (!families.isEmpty()) {
            family = families.front();
        }
    }
    return family;
}

// ---------------------------------------------------------------------------
// The page scripts

QString js_string(const QString& text)
{
    // A one-element JSON array, its brackets cut: the text as a JSON string,
    // which is a JavaScript string literal.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    // The text hi gives the six bytes ["hi"]; dropping the first and last leaves "hi" with its
    // quotes. Quotes and line breaks inside the text are already escaped.
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

QString easier_reading_css()
{
    QString css;
    const QDir folder(font_dir());
    for (const FontFace& face : FONT_FILES) {
        // Fully encoded, the URL holds no quote, blank or line break that
        // could end the CSS string early.
        const QString url = QUrl::fromLocalFile(folder.filePath(QLatin1String(face.file))).toString(QUrl::FullyEncoded);
        // The four values go in through one arg() call, which fills the markers in a single pass.
        // With chained calls, the %20 of an encoded blank in the URL could be taken for a marker.
        css += QStringLiteral("@font-face { font-family: \"%1\"; src: url(\"%2\") format(\"truetype\"); "
                              "font-weight: %3; font-style: %4; }\n")
                   .arg(QLatin1String(FONT_FAMILY), url, QString::number(face.weight), QLatin1String(face.style));
    }
    // The family name is written out here and must match FONT_FAMILY, which names the faces above.
    // This block does not pass through arg(), so its percent signs stand as they are.
    css += QStringLiteral(
        "html { font-size: 115% !important; }\n"
        "body { background-color: #FFF8DC !important; }\n"
        "body, body *:not(svg):not(svg *) {"
        " font-family: \"Atkinson Hyperlegible\", \"Segoe UI\", Arial, sans-serif !important;"
        " letter-spacing: 0.04em !important; word-spacing: 0.1em !important; line-height: 1.7 !important;"
        " text-align: left !important; hyphens: none !important; -webkit-hyphens: none !important; }\n"
        // A drawing's lettering is placed to fit its drawing: it keeps its
        // normal spacing rather than inheriting the wider one from body.
        "svg, svg * { letter-spacing: normal !important; word-spacing: normal !important; }\n"
        "p, li, dd, blockquote, .labb p, .pb p, h1, h2, h3, h4 { max-width: 70ch !important; }\n"
        "[id$=\"val\"], [id$=\"v\"], output, .readout, .val, .value, .out, .result,"
        " .lab span[style*=\"bold\"], .panel .num, .panel .big {"
        " font-size: 1.25em !important; font-variant-numeric: tabular-nums !important;"
        " font-feature-settings: \"tnum\" !important; }\n");
    return css;
}

QString easier_reading_js(const QString& css)
{
    // The script text is called with the sheet as its argument, so the resource must be one
    // callable expression with no semicolon at its end. Only that text is cached; the sheet is
    // quoted afresh on each call.
    static const QString install = script("easier_reading.js").trimmed();
    return install + QLatin1Char('(') + js_string(css) + QStringLiteral(");\n");
}

const QString& REMOVE_EASIER_READING_JS()
{
    static const QString text = script("remove_easier_reading.js");
    return text;
}

const QString& SLOWER_MOTION_JS()
{
    static const QString text = script("slower_motion.js");
    return text;
}

// Like the other script getters, returns a reference to a static that stays valid for the run.
const QString& NORMAL_SPEED_JS()
{
    static const QString text = script("normal_speed.js");
    return text;
}

const QString& NUMBERS_WITH_UNITS_JS()
{
    static const QString text = script("numbers_with_units.js");
    return text;
}

const QString& NUMBERS_OFF_JS()
{
    static const QString text = script("numbers_off.js");
    return text;
}

}  // namespace app::reading
