// The drive's page scripts. Each is one expression whose value the drive
// reads back through JSON; the element id goes in as a JSON string literal,
// never pasted between quotes. Every script that finds what it needs first
// keeps the element's inner HTML in the page global __qa_before (and its id
// beside it), then acts, so that CHANGED can tell whether the act changed
// that element. A script that finds the element but nothing to act on drops
// the snapshot: an earlier act elsewhere must not read as a change here.

#include "app/checks/drive.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <map>

namespace app::checks {

namespace {

const char* const PROBE = R"JS((function (id) {
  var el = document.getElementById(id);
  if (!el) { return { found: false }; }
  var r = el.getBoundingClientRect();
  var h = window.innerHeight || document.documentElement.clientHeight;
  var buttons = Array.prototype.map.call(el.querySelectorAll('button'), function (b) {
    return (b.textContent || '').trim();
  });
  return {
    found: true,
    top: Math.round(r.top),
    inview: r.top < h && r.bottom > 0,
    svg: el.querySelectorAll('svg *').length,
    has_svg: !!el.querySelector('svg'),
    range: !!el.querySelector('input[type=range]'),
    number: !!el.querySelector('input[type=number]'),
    select: !!el.querySelector('select'),
    buttons: buttons
  };
})(__ID__))JS";

const char* const DRIVE_INPUT = R"JS((function (id) {
  var el = document.getElementById(id);
  if (!el) { return 'no element'; }
  var input = el.querySelector('input[type=range]') || el.querySelector('input[type=number]');
  if (!input) { window.__qa_before = undefined; return 'no input'; }
  window.__qa_before = el.innerHTML; window.__qa_before_id = id;
  var old = input.value;
  var value = parseFloat(old);
  if (isNaN(value)) { value = 0; }
  var step = parseFloat(input.step);
  if (isNaN(step)) { step = 1; }
  var hasMax = input.max !== '' && !isNaN(parseFloat(input.max));
  var hasMin = input.min !== '' && !isNaN(parseFloat(input.min));
  var next = value + 5 * step;
  if (hasMax && next > parseFloat(input.max)) { next = value - 5 * step; }
  if (hasMin && next < parseFloat(input.min)) { next = parseFloat(input.min); }
  input.value = String(next);
  if (input.value === old) {
    input.value = hasMax ? input.max : String(value + 1);
  }
  input.dispatchEvent(new Event('input', { bubbles: true }));
  input.dispatchEvent(new Event('change', { bubbles: true }));
  return 'moved ' + old + ' -> ' + input.value;
})(__ID__))JS";

const char* const DRIVE_PLAY = R"JS((function (id) {
  var el = document.getElementById(id);
  if (!el) { return 'no element'; }
  var buttons = el.querySelectorAll('button');
  for (var i = 0; i < buttons.length; i++) {
    var b = buttons[i];
    var text = (b.textContent || '').trim();
    var lower = text.toLowerCase();
    if (lower === 'play' || /^play\b/.test(lower) || /play$/i.test(b.id || '')) {
      window.__qa_before = el.innerHTML; window.__qa_before_id = id;
      b.click();
      return 'pressed ' + text;
    }
  }
  window.__qa_before = undefined; return 'no play button';
})(__ID__))JS";

const char* const DRIVE_BUTTON = R"JS((function (id) {
  var el = document.getElementById(id);
  if (!el) { return 'no element'; }
  var b = el.querySelector('button');
  if (!b) { window.__qa_before = undefined; return 'no button'; }
  window.__qa_before = el.innerHTML; window.__qa_before_id = id;
  b.click();
  return 'pressed ' + (b.textContent || '').trim();
})(__ID__))JS";

const char* const DRIVE_SELECT = R"JS((function (id) {
  var el = document.getElementById(id);
  if (!el) { return 'no element'; }
  var s = el.querySelector('select');
  if (!s) { window.__qa_before = undefined; return 'no select'; }
  window.__qa_before = el.innerHTML; window.__qa_before_id = id;
  var was = s.selectedIndex;
  var n = s.options.length;
  var next = n > 0 ? (was + 1) % n : was;
  s.selectedIndex = next;
  s.dispatchEvent(new Event('input', { bubbles: true }));
  s.dispatchEvent(new Event('change', { bubbles: true }));
  return 'chose option ' + next + ' (was ' + was + ')';
})(__ID__))JS";

const char* const CHANGED = R"JS((function (id) {
  var el = document.getElementById(id);
  return !!el && typeof window.__qa_before === 'string' && window.__qa_before_id === id &&
    el.innerHTML !== window.__qa_before;
})(__ID__))JS";

QString json_string(const QString& text)
{
    QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

}  // namespace

QString page_script(const QString& name, const QString& element_id)
{
    static const std::map<QString, const char*> scripts = {
        {QStringLiteral("PROBE"), PROBE},
        {QStringLiteral("DRIVE_INPUT"), DRIVE_INPUT},
        {QStringLiteral("DRIVE_PLAY"), DRIVE_PLAY},
        {QStringLiteral("DRIVE_BUTTON"), DRIVE_BUTTON},
        {QStringLiteral("DRIVE_SELECT"), DRIVE_SELECT},
        {QStringLiteral("CHANGED"), CHANGED},
    };
    const auto found = scripts.find(name);
    if (found == scripts.end()) {
        return QString();
    }
    QString script = QString::fromUtf8(found->second);
    script.replace(QStringLiteral("__ID__"), json_string(element_id));
    return script;
}

}  // namespace app::checks
