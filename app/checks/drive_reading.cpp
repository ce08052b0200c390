// The drive's reading-support phase: easier reading on and off, numbers with
// units and the sweep of every decorated readout, slower motion.
#include "app/checks/drive_parts.h"

#ifdef CORVALEN_HAVE_ANIMATIONS
#include "app/animations/reading.h"
#endif

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <map>
#include <vector>

namespace app::checks::detail {

// Each of the four steps turns its own switch on and leaves it off, whatever it was before, so
// restore_reading() must stay after the last of them. Without the animations the section writes
// nothing, not even its heading.
void Drive::reading_section()
{
#ifdef CORVALEN_HAVE_ANIMATIONS
    section(QStringLiteral("Reading support"));
    easier_reading();
    numbers_with_units();
    unit_sweep();
    slower_motion();
    m_port->reset_view();
    restore_reading();
    pump(200);
#endif
}

#ifdef CORVALEN_HAVE_ANIMATIONS
// Turns the switch on, loads three chapters and reads the computed style from each, then turns it
// off and checks that chapter 1 no longer names the font. Reading computed values tests what the
// page really applies, not just that the setting was stored.
void Drive::easier_reading()
{
    // Each field has a fallback for a missing element, so the script returns an object even on a
    // page without text. An empty family then fails the font test below.
    static const QString face = QStringLiteral(
        "(function () {"
        "  var el = document.querySelector('p, .labb, .pb, li');"
        "  var body = document.body;"
        "  return {"
        "    family: el ? getComputedStyle(el).fontFamily : '',"
        "    background: body ? getComputedStyle(body).backgroundColor : '',"
        "    served: !!(document.fonts && document.fonts.check(\"16px 'Atkinson Hyperlegible'\")),"
        "    line_height: body ? getComputedStyle(body).lineHeight : ''"
        "  };"
        "})()");
    // Turns one field of the answer into text. No answer, or one that is not an object, becomes
    // "timeout", which matches none of the values wanted while the switch is on. A boolean becomes
    // "True" or "False", the form the test of the served font expects.
    const auto text_of = [](const std::optional<QJsonValue>& v, const char* key) {
        if (!v || !v->isObject()) {
            return QStringLiteral("timeout");
        }
        const QJsonValue field = v->toObject().value(QLatin1String(key));
        return field.isBool() ? py_bool(field.toBool()) : field.toVariant().toString();
    };

    m_port->set_reading(QStringLiteral("easier_reading"), true);
    for (const int chapter : {1, 13, 29}) {
        const bool loaded = m_port->load(chapter, std::nullopt);
        ++m_loads;
        pump(300);
        const std::optional<QJsonValue> answer = evaluate_json(face);
        const QString family = text_of(answer, "family");
        const QString background = text_of(answer, "background");
        const QString served = text_of(answer, "served");
        // The computed family is a list with fallbacks, hence contains() and not equality.
        // Browsers write the colour as "rgb(255, 248, 220)", so the spaces are dropped before
        // comparing; remove() edits in place, so it works on a copy and the report keeps the
        // original text.
        const bool good = loaded && family.contains(QLatin1String(reading::FONT_FAMILY)) &&
                          QString(background).remove(QLatin1Char(' ')) == QLatin1String("rgb(255,248,220)") &&
                          served == QLatin1String("True");
        say(QStringLiteral("%1    easier reading on chapter %2: font %3, background %4, font file served %5, line-height %6")
                .arg(good ? QStringLiteral("ok") : QStringLiteral("FAIL"))
                .arg(chapter)
                .arg(family, background, served, text_of(answer, "line_height")));
        if (!good) {
            // The line above already says FAIL, so only the fault is added here.
            m_faults << QStringLiteral("easier reading did not apply to chapter %1").arg(chapter);
        }
    }
    m_port->set_reading(QStringLiteral("easier_reading"), false);
    {
        const bool loaded = m_port->load(1, std::nullopt);
        ++m_loads;
        const QString family = text_of(evaluate_json(face), "family");
        if (loaded && !family.contains(QLatin1String("Atkinson"))) {
            say(QStringLiteral("ok    easier reading off: the chapter is back to its own face (%1)").arg(family));
        } else {
            fail(QStringLiteral("easier reading did not switch off (%1)").arg(family));
        }
    }
}

// A quick test on a single animation that units appear at all. Whether they are the right units is
// left to unit_sweep().
void Drive::numbers_with_units()
{
    m_port->set_reading(QStringLiteral("numbers_with_units"), true);
    {
        const bool loaded = m_port->load(29, QStringLiteral("anim2"));
        ++m_loads;
        pump(300);
        // The count takes only elements whose data-unit is not empty, while the sample shows the
        // first five readouts with or without a unit. If the element is missing the count is 0,
        // which fails the check just as a timeout does.
        const std::optional<QJsonValue> answer = evaluate_json(QStringLiteral(
            "(function () {"
            "  var el = document.getElementById('anim2');"
            "  if (!el) { return { count: 0, shown: '' }; }"
            "  var count = Array.prototype.filter.call(el.querySelectorAll('[data-unit]'), function (e) {"
            "    return (e.getAttribute('data-unit') || '') !== ''; }).length;"
            "  var shown = Array.prototype.slice.call(el.querySelectorAll('[data-shown]'), 0, 5).map(function (e) {"
            "    return (e.textContent || '').trim(); }).join(', ');"
            "  return { count: count, shown: shown };"
            "})()"));
        const int count = answer && answer->isObject() ? answer->toObject().value(QStringLiteral("count")).toInt() : 0;
        const QString shown = answer && answer->isObject() ? answer->toObject().value(QStringLiteral("shown")).toString()
                                                           : QStringLiteral("timeout");
        if (loaded && count > 0) {
            say(QStringLiteral("ok    numbers with units: %1 readouts carry a unit on chapter 29 (%2)").arg(count).arg(shown));
        } else {
            fail(QStringLiteral("numbers with units decorated nothing on chapter 29"));
        }
    }
    m_port->set_reading(QStringLiteral("numbers_with_units"), false);
}

// Loads the chapters one by one with units switched on and collects every readout into rows,
// judging each against wanted_units() as it arrives. The TPC readouts are then judged again on
// their own, and the full table goes into the report so that a reader can check labels for which
// there is no rule.
void Drive::unit_sweep()
{
    m_port->set_reading(QStringLiteral("numbers_with_units"), true);
    // One readout as the page gave it: label is the text the unit was derived from, shown is the
    // number on display, and unit is empty when none was attached.
    struct Row {
        int chapter;
        QString panel, label, shown, unit;
    };
    std::vector<Row> rows;
    std::map<QString, int> per_unit;
    QStringList wrong;
    // The page answers with a JSON string, so the result is parsed here and anything but a string
    // counts as no answer. The four cells are panel, label, shown and unit; the cells.at() calls
    // below depend on that order.
    static const QString readouts = QStringLiteral(
        "(function () {"
        "  return JSON.stringify(Array.prototype.map.call(document.querySelectorAll('[data-shown]'), function (e) {"
        "    var panel = e.closest('.lab, .panel');"
        "    return [panel ? (panel.id || '') : '', e.getAttribute('data-unit-source') || '',"
        "            e.getAttribute('data-shown') || '', e.getAttribute('data-unit') || ''];"
        "  }));"
        "})()");
    for (int chapter = 1; chapter <= 40; ++chapter) {
        if (!m_port->load(chapter, std::nullopt)) {
            continue;
        }
        ++m_loads;
        pump(250);
        const std::optional<QJsonValue> answer = evaluate_json(readouts);
        if (!answer || !answer->isString()) {
            continue;
        }
        for (const QJsonValue& item : QJsonDocument::fromJson(answer->toString().toUtf8()).array()) {
            const QJsonArray cells = item.toArray();
            Row row{chapter, cells.at(0).toString(), cells.at(1).toString(), cells.at(2).toString(), cells.at(3).toString()};
            // The tally and the unit test must come before the push_back() below, which moves the
            // row's strings away.
            ++per_unit[row.unit];
            // A label for which wanted_units() returns nothing is not judged, only listed in the
            // table. Where it names several units, any one of them is accepted.
            if (const std::optional<QStringList> units = wanted_units(row.label); units && !units->contains(row.unit)) {
                // The strings go in through one arg() call, which replaces its markers in a single
                // pass. Chained calls would let a "%2" inside a page's text be taken for a marker.
                wrong << QStringLiteral("ch %1 %2 [%3] %4 (want %5)")
                             .arg(chapter)
                             .arg(row.panel, row.label, row.shown, units->join(QStringLiteral(" or ")));
            }
            rows.push_back(std::move(row));
        }
    }
    m_port->set_reading(QStringLiteral("numbers_with_units"), false);
    // Matches tpc only as a whole word: "TPC at 5 m" counts once lowered, "tpcs" does not. The
    // Unicode option makes accented and other non-ASCII letters count as word characters at the
    // boundaries.
    static const QRegularExpression tpc(QStringLiteral("\\btpc\\b"), QRegularExpression::UseUnicodePropertiesOption);
    QStringList tpc_rows;
    bool tpc_all = true;
    for (const Row& row : rows) {
        if (tpc.match(row.label.toLower()).hasMatch()) {
            tpc_rows << QStringLiteral("ch %1 %2 [%3] %4 %5").arg(row.chapter).arg(row.panel, row.label, row.shown, row.unit);
            tpc_all = tpc_all && row.unit == QLatin1String("t/cm");
        }
    }
    QStringList counts;
    // The map is sorted by unit, so the order of the counts does not depend on which chapter was
    // read first. Readouts without a unit are tallied under an empty name, which sorts first.
    for (const auto& [unit, count] : per_unit) {
        counts << QStringLiteral("%1 %2").arg(unit).arg(count);
    }
    // tpc_all starts true and would stay so with no rows, so the sweep also demands at least one
    // TPC readout. A run in which no page answered therefore fails.
    const bool sweep_ok = wrong.isEmpty() && !tpc_rows.isEmpty() && tpc_all;
    say(QStringLiteral("%1    unit sweep: %2 decorated readouts over 40 chapters - %3; TPC readouts %4, all t/cm: %5")
            .arg(sweep_ok ? QStringLiteral("ok") : QStringLiteral("FAIL"))
            .arg(rows.size())
            .arg(counts.join(QStringLiteral(", ")))
            .arg(tpc_rows.size())
            .arg(py_bool(!tpc_rows.isEmpty() && tpc_all)));
    say();
    say(QStringLiteral("| ch | panel | label read | shown | unit |"));
    say(QStringLiteral("|---|---|---|---|---|"));
    // A vertical bar in a page's text would split the table cell. The text is taken by value, so
    // the row itself is not changed.
    const auto cell = [](QString text) { return text.replace(QLatin1Char('|'), QLatin1Char('/')); };
    for (const Row& row : rows) {
        say(QStringLiteral("| %1 | %2 | %3 | %4 | %5 |")
                .arg(row.chapter)
                .arg(cell(row.panel), cell(row.label), cell(row.shown), cell(row.unit)));
    }
    say();
    if (!wrong.isEmpty()) {
        // The count covers every wrong unit, but only the first six are spelled out, to keep the
        // fault to a readable length.
        fail(QStringLiteral("unit sweep: %1 wrong units: %2").arg(wrong.size()).arg(wrong.mid(0, 6).join(QStringLiteral("; "))));
    }
    if (tpc_rows.isEmpty() || !tpc_all) {
        fail(QStringLiteral("TPC readouts are not all t/cm: %1").arg(tpc_rows.join(QStringLiteral("; "))));
    }
}

// A Volume Three animation must still play at half speed.
void Drive::slower_motion()
{
    // Switched on before the loads, so each page starts with it. An animation counts as playing
    // only if it loaded, reports a speed of one half and visibly changed after being driven.
    m_port->set_reading(QStringLiteral("slower_motion"), true);
    int vol3 = 0;
    int playing = 0;
    for (const QJsonObject& entry : entries()) {
        // An entry without a volume is not taken for a Volume Three one.
        if (entry.value(QStringLiteral("volume")).toString() != QLatin1String("vol3") ||
            entry.value(QStringLiteral("kind")).toString() != QLatin1String("animation")) {
            continue;
        }
        ++vol3;
        const int chapter = chapter_of(entry);
        const QString anchor = anchor_of(entry);
        const bool loaded = m_port->load(chapter, anchor);
        ++m_loads;
        pump(150);
        const std::optional<QJsonValue> speed = evaluate_json(QStringLiteral("window.__animSpeed"));
        const QString driven = run_attempt(QStringLiteral("DRIVE_PLAY"), anchor);
        const bool did_change = poll_changed(anchor);
        // Exact comparison works because 0.5 has an exact binary form. A missing or non-numeric
        // answer counts as not half speed.
        const bool half = speed && speed->isDouble() && speed->toDouble() == 0.5;
        if (loaded && half && did_change) {
            ++playing;
        } else {
            // QJsonDocument holds only an array or an object, so the value is wrapped in an array
            // and the brackets are cut off again: 1 becomes "[1]", then "1]", then "1". The result
            // of run_attempt() appears only in this text; the verdict rests on whether the picture
            // changed.
            m_faults << QStringLiteral("slower motion: chapter %1 %2 speed=%3 driven=%4 changed=%5")
                            .arg(chapter)
                            .arg(anchor,
                                 speed ? QString::fromUtf8(QJsonDocument(QJsonArray{*speed}).toJson(QJsonDocument::Compact)).mid(1).chopped(1)
                                       : QStringLiteral("timeout"),
                                 driven, py_bool(did_change));
        }
    }
    say(QStringLiteral("%1    slower motion: %2 of %3 Volume Three animations still play with the timers wrapped at half speed")
            .arg(playing == vol3 ? QStringLiteral("ok") : QStringLiteral("FAIL"))
            .arg(playing)
            .arg(vol3));
    m_port->set_reading(QStringLiteral("slower_motion"), false);
}
#endif

}  // namespace app::checks::detail
