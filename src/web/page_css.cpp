// The page's style: system fonts, numbers in tabular figures right-aligned
// before their units, two columns from 1000 px, one below.
#include "web/web_api.h"

namespace orifice::web {

// The view points at a string literal, which lives as long as the program, so a caller may keep it
// and several server threads may read it at once without a lock or a copy. Nothing is computed per
// call: a change to the style takes effect only after a rebuild. The selectors are tied to the
// ids, classes and data attributes of the markup in page_html.cpp, for instance .row.q, #notice,
// #status and [data-column]. Nothing checks these names against each other at compile time, so a
// class renamed on one side alone compiles and silently loses its styling.
std::string_view pageCss() {
  // The raw literal passes quotes and backslashes through as typed, so "\2014" reaches the browser
  // as a CSS escape; only the sequence that closes the literal may not occur inside. Order counts:
  // the narrow-screen rule making .results static follows the sticky one, since at equal
  // specificity the later rule wins. [hidden] needs its !important because .row sets display:
  // grid, which would otherwise show a hidden row. The 148px margin of .mixture is the 140px label
  // column plus the 8px gap, lining the table up with the inputs. An empty [data-column] shows a
  // dash, but the more specific #status rule shows "type a case".
  return R"PAGE(:root {
  --ink: #1d2330; --muted: #5d6678; --line: #d9dde5; --paper: #ffffff; --ground: #f3f5f8;
  --accent: #1f5fbf; --accent-ink: #ffffff; --ok: #1e7a46; --warn: #9a5b00; --bad: #b3261e;
  --ok-bg: #e7f5ec; --warn-bg: #fff4e0; --bad-bg: #fdeceb;
  font-family: system-ui, -apple-system, "Segoe UI", "DejaVu Sans", Roboto, sans-serif;
  font-size: 14px; color: var(--ink); background: var(--ground);
}
* { box-sizing: border-box; }
body { margin: 0; }
.bar { display: flex; flex-wrap: wrap; align-items: center; justify-content: space-between; gap: 8px;
  padding: 8px 16px; background: var(--paper); border-bottom: 1px solid var(--line); position: sticky; top: 0; z-index: 2; }
h1 { font-size: 17px; margin: 0; letter-spacing: .01em; }
h1 .sub { font-weight: 400; color: var(--muted); font-size: 13px; margin-left: 6px; }
h2 { font-size: 15px; margin: 0; }
.actions { display: flex; flex-wrap: wrap; gap: 6px; }
button { font: inherit; padding: 5px 12px; border: 1px solid var(--line); border-radius: 6px; background: var(--paper);
  color: var(--ink); cursor: pointer; }
button:hover { border-color: #aab2c0; }
button.primary { background: var(--accent); border-color: var(--accent); color: var(--accent-ink); }
button:focus-visible, input:focus-visible, select:focus-visible { outline: 2px solid var(--accent); outline-offset: 1px; }
#notice { min-height: 0; }
#notice.show { padding: 6px 16px; background: #eef3fc; border-bottom: 1px solid var(--line); }
#notice.bad { background: var(--bad-bg); color: var(--bad); }
.work { display: grid; grid-template-columns: minmax(380px, 1fr) minmax(420px, 1.15fr); gap: 16px; padding: 16px;
  max-width: 1500px; margin: 0 auto; align-items: start; }
@media (max-width: 1000px) { .work { grid-template-columns: 1fr; padding: 8px; } }
.case, .results { background: var(--paper); border: 1px solid var(--line); border-radius: 8px; padding: 4px 14px 12px; }
.results { position: sticky; top: 60px; padding-top: 12px; }
@media (max-width: 1000px) { .results { position: static; } }
fieldset { border: 0; border-top: 1px solid var(--line); margin: 10px 0 0; padding: 8px 0 0; }
fieldset:first-child { border-top: 0; }
legend { font-weight: 600; font-size: 12px; text-transform: uppercase; letter-spacing: .06em; color: var(--muted); padding: 0 6px 0 0; }
.row { display: grid; grid-template-columns: 140px minmax(0, 1fr) 118px; gap: 2px 8px; align-items: center; margin: 4px 0; }
.row > label { color: var(--ink); }
.row > label { grid-column: 1; }
.row > input, .row > select { grid-column: 2; }
.row.q > select, .row.q > .unit { grid-column: 3; }
.row:not(.q) > input, .row:not(.q) > select { grid-column: 2 / span 2; }
.row.wide > input { grid-column: 2 / span 2; }
input[type=text], input[type=search], select { font: inherit; padding: 4px 6px; border: 1px solid #c5cbd6; border-radius: 5px;
  background: #fff; min-width: 0; width: 100%; }
input[inputmode=decimal] { text-align: right; font-variant-numeric: tabular-nums; }
.unit { color: var(--muted); font-size: 13px; }
.row .msg { grid-column: 2 / span 2; font-size: 12px; }
.msg.bad { color: var(--bad); }
.msg.warn { color: var(--warn); }
input[aria-invalid=true], select[aria-invalid=true] { border-color: var(--bad); background: var(--bad-bg); }
input.warned { border-color: #d39a3a; }
[hidden] { display: none !important; }
.mixture { margin: 4px 0 4px 148px; }
@media (max-width: 520px) { .row { grid-template-columns: 1fr 90px; } .row > label { grid-column: 1 / span 2; }
  .row > input { grid-column: 1 !important; } .row.q > select, .row.q > .unit { grid-column: 2 !important; } .row:not(.q) > input, .row:not(.q) > select { grid-column: 1 / span 2 !important; }
  .row .msg { grid-column: 1 / span 2; } .mixture { margin-left: 0; } }
table { border-collapse: collapse; width: 100%; }
.composition td, .composition th { padding: 2px 4px; text-align: left; font-weight: 400; color: var(--muted); font-size: 12px; }
.composition td { color: var(--ink); }
.composition select, .composition input { width: 100%; }
.num { text-align: right; font-variant-numeric: tabular-nums; }
.vh { position: absolute; width: 1px; height: 1px; overflow: hidden; clip: rect(0 0 0 0); }
.status { padding: 8px 10px; border-radius: 6px; background: var(--ground); margin-bottom: 8px; font-weight: 500; }
.status .label { color: var(--muted); font-weight: 400; margin-right: 4px; }
.status.ok { background: var(--ok-bg); color: var(--ok); }
.status.warn { background: var(--warn-bg); color: var(--warn); }
.status.bad { background: var(--bad-bg); color: var(--bad); }
.status.busy { opacity: .75; }
.warnings { margin: 0 0 8px; padding: 0; list-style: none; }
.warnings li { padding: 4px 10px; border-left: 3px solid #d39a3a; background: var(--warn-bg); margin: 3px 0; color: #5b3b00; font-size: 13px; }
.answer { display: flex; flex-wrap: wrap; gap: 10px; margin: 6px 0 10px; }
.answer .big:first-child { flex-basis: 100%; }
.answer .big { flex: 1 1 40%; border: 1px solid var(--line); border-radius: 8px; padding: 8px 12px; }
.answer .big .what { color: var(--muted); font-size: 12px; }
.answer .big .v { font-size: 20px; overflow-wrap: anywhere; font-weight: 600; font-variant-numeric: tabular-nums; }
.answer .big .u { color: var(--muted); margin-left: 4px; }
.group { margin: 10px 0 0; }
.group h3, #sheet-iso h3 { font-size: 12px; text-transform: uppercase; letter-spacing: .06em; color: var(--muted); margin: 0 0 4px;
  border-bottom: 1px solid var(--line); padding-bottom: 3px; }
.values td { padding: 3px 4px; border-bottom: 1px solid #eef0f4; vertical-align: baseline; }
.values td.k { color: var(--muted); width: 46%; }
.values td.v { text-align: right; font-variant-numeric: tabular-nums; font-family: ui-monospace, "DejaVu Sans Mono", monospace;
  font-size: 13px; word-break: break-all; }
.values td.u { color: var(--muted); width: 16%; padding-left: 8px; font-size: 12px; }
[data-column]:empty::before { content: "\2014"; color: #a0a7b4; }
#status[data-column]:empty::before { content: "type a case"; }
.plot { margin: 12px 0 0; }
.plot figcaption { color: var(--muted); font-size: 12px; text-align: center; }
.plot svg { width: 100%; height: auto; display: block; }
.plot .axis { stroke: #8a93a3; stroke-width: 1; }
.plot .grid { stroke: #e6e9ef; stroke-width: 1; }
.plot .curve { fill: none; stroke: var(--accent); stroke-width: 2; }
.plot .band { fill: #1f5fbf1a; stroke: none; }
.plot text { font-size: 11px; fill: #4a5263; font-family: inherit; }
.plot .pt-max { fill: var(--bad); }
.plot .pt-normal { fill: var(--ok); }
#sheet-iso { margin-top: 12px; }
.panel { position: fixed; top: 56px; right: 12px; width: min(460px, calc(100vw - 24px)); max-height: calc(100vh - 70px); overflow: auto;
  background: var(--paper); border: 1px solid var(--line); border-radius: 8px; box-shadow: 0 8px 28px #1d23302e; padding: 12px 14px; z-index: 3; }
.panel-head { display: flex; justify-content: space-between; align-items: center; margin-bottom: 8px; }
.panel label { display: block; color: var(--muted); margin: 6px 0 2px; }
.panel-actions { display: flex; gap: 8px; margin-top: 10px; }
.case-list { list-style: none; padding: 0; margin: 8px 0; }
.case-list li button { width: 100%; text-align: left; display: grid; grid-template-columns: 1fr auto; gap: 2px 8px; border-radius: 5px; margin: 2px 0; }
.case-list .when, .case-list .what { color: var(--muted); font-size: 12px; }
.history td { padding: 3px 4px; border-bottom: 1px solid #eef0f4; font-size: 12px; }
code { font-family: ui-monospace, "DejaVu Sans Mono", monospace; font-size: 12px; }
)PAGE";
}

}  // namespace orifice::web
