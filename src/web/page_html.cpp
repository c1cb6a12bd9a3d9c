// The page of orifice serve: the whole case on the left, the results on the
// right. Inputs are named by the case file's columns (docs/api.md); the
// script (page_js.cpp) fills the choices from GET /api/tables.
#include "web/web_api.h"

namespace orifice::web {

// Returns the same static text at each call, with no case data in it, so one view can serve
// concurrent requests. The markup is only the frame: the selects have no options and the result
// containers start empty. The browser then asks for /app.css and /app.js by absolute path, so the
// server has to answer both names at its root. The defer attribute delays the script until the
// document is parsed, so it can look up any element here without waiting for a load event. The
// icon link with an empty data URL spares the server a separate favicon request.
std::string_view pageHtml() {
  // A field of the case form has the id "f-" plus its name, and its label points at that id:
  // max_diff has f-max_diff, with its unit beside it as max_diff_unit. Keep the three in step when
  // adding a row. Class q marks a row whose third column holds a unit; without it the input spans
  // that column too. Numbers are text inputs with inputmode decimal, which the style also uses to
  // right-align them. Add gas sits inside the form and needs type="button", or a click would
  // submit it. The status span must stay free of blanks, or :empty no longer matches and its
  // placeholder disappears.
  return R"PAGE(<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>orifice: plate sizing</title>
<link rel="icon" href="data:,">
<link rel="stylesheet" href="/app.css">
<script src="/app.js" defer></script>
</head>
<body>
<header class="bar">
  <h1>orifice <span class="sub">concentric square-edged orifice plates</span></h1>
  <nav class="actions" aria-label="Case actions">
    <button type="button" id="act-new">New</button>
    <button type="button" id="act-duplicate">Duplicate</button>
    <button type="button" id="act-save" class="primary">Save</button>
    <button type="button" id="act-sheet">Data sheet</button>
    <button type="button" id="act-cases" aria-controls="cases-panel">Cases</button>
    <button type="button" id="act-list" aria-controls="list-panel">List</button>
  </nav>
</header>
<div id="notice" role="status" aria-live="polite"></div>
<main class="work">
<form id="case" class="case" autocomplete="off" novalidate>
  <fieldset>
    <legend>Case</legend>
    <div class="row"><label for="f-tag">Tag</label><input id="f-tag" name="tag" type="text" spellcheck="false"></div>
    <div class="row"><label for="f-fluid_name">Service</label><input id="f-fluid_name" name="fluid_name" type="text"></div>
    <div class="row"><label for="f-option">Calculate</label><select id="f-option" name="option"></select></div>
    <div class="row"><label for="f-method">Method</label><select id="f-method" name="method"></select></div>
  </fieldset>
  <fieldset>
    <legend>Fluid and conditions</legend>
    <div class="row"><label for="f-fluid">Fluid</label><select id="f-fluid" name="fluid"></select></div>
    <div class="row q"><label for="f-pressure">Pressure</label><input id="f-pressure" name="pressure" type="text" inputmode="decimal"><select name="pressure_unit" aria-label="Pressure unit"></select></div>
    <div class="row q"><label for="f-temperature">Temperature</label><input id="f-temperature" name="temperature" type="text" inputmode="decimal"><select name="temperature_unit" aria-label="Temperature unit"></select></div>
    <div class="row q"><label for="f-viscosity">Viscosity</label><input id="f-viscosity" name="viscosity" type="text" inputmode="decimal"><select name="viscosity_unit" aria-label="Viscosity unit"></select></div>
    <div class="row" data-when="not-liquid"><label for="f-heat_ratio">Heat ratio k</label><input id="f-heat_ratio" name="heat_ratio" type="text" inputmode="decimal"></div>
  </fieldset>
  <fieldset>
    <legend>Flow</legend>
    <div class="row"><label for="f-flow_units">Flow units</label><select id="f-flow_units" name="flow_units"></select></div>
    <div class="row q" data-when="flow-input"><label for="f-max_flow">Maximum flow</label><input id="f-max_flow" name="max_flow" type="text" inputmode="decimal"><span class="unit" data-unit-of="flow_units"></span></div>
    <div class="row q" data-when="normal-flow-input"><label for="f-normal_flow">Normal flow</label><input id="f-normal_flow" name="normal_flow" type="text" inputmode="decimal"><span class="unit" data-unit-of="flow_units"></span></div>
    <div class="row q" data-when="diff-input"><label for="f-max_diff">Max. differential</label><input id="f-max_diff" name="max_diff" type="text" inputmode="decimal"><select name="max_diff_unit" aria-label="Differential unit"></select></div>
  </fieldset>
  <fieldset>
    <legend>Pipe</legend>
    <div class="row"><label for="f-pipe_size_in">Nominal size</label><select id="f-pipe_size_in" name="pipe_size_in"></select></div>
    <div class="row"><label for="f-pipe_schedule">Schedule</label><select id="f-pipe_schedule" name="pipe_schedule"></select></div>
    <div class="row q"><label for="f-pipe_id">Pipe I.D.</label><input id="f-pipe_id" name="pipe_id" type="text" inputmode="decimal"><select name="pipe_id_unit" aria-label="Pipe I.D. unit"></select></div>
    <div class="row"><label for="f-pipe_material">Pipe material</label><select id="f-pipe_material" name="pipe_material"></select></div>
    <div class="row"><label for="f-upstream_fitting">Upstream fitting</label><select id="f-upstream_fitting" name="upstream_fitting"></select></div>
  </fieldset>
  <fieldset>
    <legend>Plate and taps</legend>
    <div class="row q" data-when="bore-input"><label for="f-bore">Bore</label><input id="f-bore" name="bore" type="text" inputmode="decimal"><select name="bore_unit" aria-label="Bore unit"></select></div>
    <div class="row"><label for="f-plate_material">Plate material</label><select id="f-plate_material" name="plate_material"></select></div>
    <div class="row"><label for="f-taps">Taps</label><select id="f-taps" name="taps"></select></div>
  </fieldset>
  <fieldset>
    <legend>Density</legend>
    <div class="row"><label for="f-density_basis">Basis</label><select id="f-density_basis" name="density_basis"></select></div>
    <div class="row q" data-when="basis-typed"><label for="f-density">Flowing density</label><input id="f-density" name="density" type="text" inputmode="decimal"><select name="density_unit" aria-label="Density unit"></select></div>
    <div class="row" data-when="basis-mw"><label for="f-molecular_weight">Molecular weight</label><input id="f-molecular_weight" name="molecular_weight" type="text" inputmode="decimal"></div>
    <div class="row q" data-when="basis-base"><label for="f-base_density">Base density</label><input id="f-base_density" name="base_density" type="text" inputmode="decimal"><select name="base_density_unit" aria-label="Base density unit"></select></div>
    <div class="row" data-when="basis-z"><label for="f-compressibility_z">Compressibility Z</label><input id="f-compressibility_z" name="compressibility_z" type="text" inputmode="decimal"></div>
    <div class="row" data-when="basis-mixture"><label for="f-mixture_basis">Mixture by</label><select id="f-mixture_basis" name="mixture_basis"></select></div>
    <div class="row wide" data-when="basis-mixture"><label for="f-mixture">Mixture</label><input id="f-mixture" name="mixture" type="text" spellcheck="false" placeholder="Methane 88.5; Ethane 11.5"></div>
    <div class="mixture" data-when="basis-mixture">
      <table class="composition" aria-label="Mixture composition">
        <thead><tr><th scope="col">Gas</th><th scope="col" class="num">Percent</th><th scope="col"><span class="vh">Remove</span></th></tr></thead>
        <tbody id="composition"></tbody>
        <tfoot><tr><td><button type="button" id="add-gas">Add gas</button></td><td class="num" id="composition-total"></td><td></td></tr></tfoot>
      </table>
    </div>
  </fieldset>
  <fieldset>
    <legend>Uncertainties of the inputs</legend>
    <div class="row q"><label for="f-u_pipe_id_pct">Pipe I.D.</label><input id="f-u_pipe_id_pct" name="u_pipe_id_pct" type="text" inputmode="decimal"><span class="unit">%</span></div>
    <div class="row q"><label for="f-u_bore_pct">Bore</label><input id="f-u_bore_pct" name="u_bore_pct" type="text" inputmode="decimal"><span class="unit">%</span></div>
    <div class="row q"><label for="f-u_diff_pct">Differential</label><input id="f-u_diff_pct" name="u_diff_pct" type="text" inputmode="decimal"><span class="unit">%</span></div>
    <div class="row q"><label for="f-u_density_pct">Density</label><input id="f-u_density_pct" name="u_density_pct" type="text" inputmode="decimal"><span class="unit">%</span></div>
  </fieldset>
</form>
<section class="results" aria-label="Results" aria-live="polite">
  <div id="status-box" class="status"><span class="label">Status</span> <span id="status" data-column="status"></span></div>
  <ul id="warnings" class="warnings" aria-label="Warnings"></ul>
  <div id="answer" class="answer"></div>
  <figure class="plot" id="plot-figure" hidden><div id="plot"></div><figcaption>Differential against flow</figcaption></figure>
  <div id="result-groups"></div>
  <div id="sheet-iso"></div>
</section>
</main>
<aside id="cases-panel" class="panel" hidden aria-label="Cases">
  <div class="panel-head"><h2>Cases in the log</h2><button type="button" class="close" data-close="cases-panel">Close</button></div>
  <label for="case-search">Search tags</label>
  <input id="case-search" type="search" spellcheck="false">
  <ul id="case-list" class="case-list"></ul>
  <div id="case-history"></div>
</aside>
<aside id="list-panel" class="panel" hidden aria-label="List">
  <div class="panel-head"><h2>A whole list</h2><button type="button" class="close" data-close="list-panel">Close</button></div>
  <p>A case CSV, as <code>orifice batch</code> reads it: the checked list comes back as CSV, and the data sheets as one PDF.</p>
  <label for="list-file">Case CSV</label>
  <input id="list-file" type="file" accept=".csv,text/csv">
  <div class="panel-actions"><button type="button" id="list-csv" class="primary">Checked CSV</button><button type="button" id="list-sheets">Data sheets</button></div>
  <p id="list-summary"></p>
</aside>
</body>
</html>
)PAGE";
}

}  // namespace orifice::web
