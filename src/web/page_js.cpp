// The page's script, plain JavaScript without a framework: the choices from
// GET /api/tables, the case sent as typed (each quantity in the column its
// unit names) to POST /api/compute after each pause in the typing, and the
// answer shown cell for cell, each in an element with data-column="COLUMN".
#include "web/web_api.h"

namespace orifice::web {

// Hands out the browser script as a view of a string literal, which lives as long as the program,
// so no caller owns or frees it. In the script, start() must fill T with the tables first, because
// the choices, the unit names and the mixture rows are all built from it. An edit then runs
// changed(), which restarts a 150 ms timer, and compute() sends what collect() gathers from the
// fields not hidden. Each compute() aborts the request before it and takes a new seq number, so a
// late answer to an older case never reaches show().
std::string_view pageJs() {
  return R"PAGE("use strict";
(() => {
const $ = (s, r = document) => r.querySelector(s);
const $$ = (s, r = document) => Array.from(r.querySelectorAll(s));
const form = $("#case");
const DEBOUNCE_MS = 150;
const STEMS = ["pressure", "temperature", "viscosity", "max_diff", "pipe_id", "bore", "density", "base_density"];
const OPTIONAL = new Set(["pipe_material", "upstream_fitting", "u_pipe_id_pct", "u_bore_pct", "u_diff_pct", "u_density_pct"]);
const DEFAULTS = {option: "1", method: "1", fluid: "GAS", pressure_unit: "psig", temperature_unit: "f",
  viscosity_unit: "cp", max_diff_unit: "inwc", pipe_id_unit: "in", bore_unit: "in", density_unit: "lbft3",
  base_density_unit: "lbft3", flow_units: "SCFH", pipe_size_in: "4", pipe_schedule: "40",
  plate_material: "304/316 SS", taps: "FLANGE", density_basis: "mw_z", mixture_basis: "VOLUME",
  pipe_material: "", upstream_fitting: ""};
const LABELS = {
  bore: "Bore", max_flow: "Maximum flow", normal_flow: "Normal flow", max_diff: "Max. differential",
  beta: "Beta, d/D", mass_flow: "Mass flow at maximum", reynolds_rd: "Reynolds number ReD",
  reynolds_corr_fc: "Reynolds correction Fc", discharge_coeff_c: "Discharge coefficient C",
  thermal_fa: "Thermal correction Fa", expansion_y1: "Expansion factor Y1", sizing_index: "Sizing index S",
  normal_diff: "Differential at normal flow", density: "Flowing density", molecular_weight: "Molecular weight",
  compressibility_z: "Compressibility Z", base_density: "Base density", iso_status: "Limits",
  iso_c: "Discharge coefficient C", iso_epsilon: "Expansibility \u03b5", iso_result: "ISO 5167-2 answer",
  iso_flow_deviation_pct: "Flow deviation of the method", iso_uncertainty_pct: "Uncertainty of C and \u03b5",
  iso_uncertainty_total_pct: "Combined flow uncertainty", iso_uncertainty_basis: "Uncertainty counts",
  pressure_loss: "Permanent pressure loss", straight_upstream_d: "Straight length upstream",
  straight_upstream_half_pct_d: "Upstream, with 0.5 % more uncertainty", straight_downstream_d: "Straight length downstream",
  thickness_e_min: "Orifice thickness e, min", thickness_e_max: "Orifice thickness e, max",
  thickness_plate_max: "Plate thickness E, max"};
const GROUPS = [
  ["Method", ["reynolds_rd", "reynolds_corr_fc", "discharge_coeff_c", "thermal_fa", "expansion_y1", "sizing_index", "normal_diff"]],
  ["Density", ["density", "molecular_weight", "compressibility_z", "base_density"]],
  ["ISO 5167-2:2003", ["iso_status", "iso_c", "iso_epsilon", "iso_result", "iso_flow_deviation_pct", "iso_uncertainty_pct",
    "iso_uncertainty_total_pct", "iso_uncertainty_basis", "pressure_loss", "straight_upstream_d",
    "straight_upstream_half_pct_d", "straight_downstream_d", "thickness_e_min", "thickness_e_max", "thickness_plate_max"]]];

let T = null;
let timer = 0, inFlight = 0, seq = 0, controller = null;
const state = {lastCase: null, lastAnswer: null, computed: 0,
  settled: () => timer === 0 && inFlight === 0 && T !== null};
window.orifice = state;

function el(tag, attrs = {}, ...kids) {
  const e = document.createElement(tag);
  for (const [k, v] of Object.entries(attrs)) {
    if (k === "text") e.textContent = v;
    else if (k === "cls") e.className = v;
    else e.setAttribute(k, v);
  }
  for (const k of kids) if (k !== null && k !== undefined) e.append(k);
  return e;
}
const field = (name) => form.elements.namedItem(name);
const val = (name) => { const f = field(name); return f ? f.value : ""; };
function setVal(name, value) {
  const f = field(name);
  if (!f) return;
  if (f.tagName === "SELECT" && ![...f.options].some((o) => o.value === value)) f.append(el("option", {value, text: value}));
  f.value = value;
}

function notice(text, bad) {
  const n = $("#notice");
  n.textContent = text;
  n.className = text ? (bad ? "show bad" : "show") : "";
  if (text && !bad) setTimeout(() => { if (n.textContent === text) notice(""); }, 5000);
}

async function api(method, path, body, type) {
  const options = {method, credentials: "same-origin", headers: {}};
  if (body !== undefined) {
    options.body = typeof body === "string" ? body : JSON.stringify(body);
    options.headers["Content-Type"] = type || "application/json";
  }
  if (controller && path === "/api/compute") options.signal = controller.signal;
  const r = await fetch(path, options);
  if (!r.ok) {
    let message = "HTTP " + r.status;
    try { message = (await r.json()).error.message; } catch (e) { /* not JSON */ }
    throw new Error(message);
  }
  return r;
}

function fillSelect(select, items, keep = true) {
  const before = select.value;
  select.replaceChildren(...items.map((it) => el("option", {value: it.value, text: it.label ?? it.value})));
  if (keep && items.some((it) => it.value === before)) select.value = before;
}

function quantity(stem) { return T.quantities.find((q) => q.stem === stem); }
function unitName(stem, suffix) {
  const q = quantity(stem);
  const u = q && q.units.find((x) => x.suffix === suffix);
  return u ? u.name : "";
}

// ---- the choices --------------------------------------------------------------
function setUpChoices() {
  fillSelect(field("option"), T.options.map((o) => ({value: o.value, label: o.value + "  " + o.name})));
  fillSelect(field("method"), T.methods.map((o) => ({value: o.value, label: o.value + "  " + o.name})));
  fillSelect(field("fluid"), T.fluids.map((f) => ({value: f})));
  for (const stem of STEMS) {
    fillSelect(field(stem + "_unit"), quantity(stem).units.map((u) => ({value: u.suffix, label: u.name})));
  }
  fillSelect(field("pipe_size_in"), T.pipe_sizes.map((s) => ({value: s.nps, label: "NPS " + s.nps_text + "  \u00b7  DN " + s.dn})));
  fillSelect(field("plate_material"), T.plate_materials.map((m) => ({value: m})));
  fillSelect(field("pipe_material"), [{value: "", label: "CARBON STEEL (unless said)"}, ...T.pipe_materials.map((m) => ({value: m}))]);
  fillSelect(field("upstream_fitting"), [{value: "", label: "not given"}, ...T.upstream_fittings.map((m) => ({value: m}))]);
  fillSelect(field("mixture_basis"), T.mixture_bases.map((m) => ({value: m, label: m === "VOLUME" ? "VOLUME (mole) %" : "WEIGHT %"})));
}

function pipeSize() { return T.pipe_sizes.find((s) => s.nps === val("pipe_size_in")); }

// The choices that hang on others: flow units on the fluid, taps on the method,
// the density bases on the fluid, the schedules on the size.
function updateChoices() {
  const fluid = val("fluid");
  fillSelect(field("flow_units"), (T.flow_units[fluid] || []).map((u) => ({value: u})));
  fillSelect(field("taps"), (T.taps[val("method")] || []).map((t) => ({value: t})));
  fillSelect(field("density_basis"), (T.density_bases[fluid] || ["typed"]).map((b) => ({value: b, label: basisLabel(b)})));
  const size = pipeSize();
  const schedules = size ? size.schedules.map((s) => ({value: s.schedule})) : [];
  const before = val("pipe_schedule");
  fillSelect(field("pipe_schedule"), schedules);
  if (!schedules.some((s) => s.value === before)) {
    const pick = ["40", "STD", "40S"].find((s) => schedules.some((x) => x.value === s));
    if (pick) field("pipe_schedule").value = pick;
  }
  for (const u of $$("[data-unit-of=flow_units]")) u.textContent = val("flow_units");
  showFields();
}
function basisLabel(b) {
  return {typed: "typed in", mw_z: "from molecular weight and Z", base_z: "from base density and Z",
    steam: "steam correlation", mixture: "from a gas mixture"}[b] || b;
}

function showFields() {
  const option = val("option"), basis = val("density_basis"), fluid = val("fluid");
  const gas = fluid === "GAS" || fluid === "VAPOR";
  const standard = (T.flow_unit_kinds || {})[val("flow_units")] === "standard_volume";
  const when = {
    "not-liquid": fluid !== "LIQUID", "flow-input": option !== "2", "normal-flow-input": option === "1",
    "diff-input": option !== "3", "bore-input": option !== "1", "basis-typed": basis === "typed",
    "basis-mw": basis === "mw_z" || (basis === "typed" && gas && standard), "basis-base": basis === "base_z",
    "basis-z": basis === "mw_z" || basis === "base_z", "basis-mixture": basis === "mixture"};
  for (const e of $$("[data-when]")) e.hidden = !when[e.dataset.when];
}

// The table's I.D. for the size and schedule, in the I.D.'s unit.
function fillPipeId() {
  const size = pipeSize();
  const row = size && size.schedules.find((s) => s.schedule === val("pipe_schedule"));
  if (!row) return;
  const mm = val("pipe_id_unit") === "mm";
  field("pipe_id").value = mm ? String(Math.round(row.id_in * 25.4 * 100) / 100) : String(row.id_in);
  field("pipe_id").dataset.fromTable = "1";
}

// ---- the mixture ---------------------------------------------------------------
function compositionRow(name, pct) {
  const gas = el("select", {"aria-label": "Gas"}, ...T.gases.map((g) => el("option", {value: g.name, text: g.name})));
  gas.value = name || T.gases[0].name;
  const percent = el("input", {type: "text", inputmode: "decimal", "aria-label": "Percent of " + gas.value, cls: "num"});
  percent.value = pct || "";
  const remove = el("button", {type: "button", "aria-label": "Remove", text: "\u00d7"});
  const tr = el("tr", {}, el("td", {}, gas), el("td", {}, percent), el("td", {}, remove));
  remove.addEventListener("click", () => { tr.remove(); compositionChanged(); });
  gas.addEventListener("change", () => { percent.setAttribute("aria-label", "Percent of " + gas.value); compositionChanged(); });
  percent.addEventListener("input", compositionChanged);
  return tr;
}
function compositionChanged() {
  const parts = [];
  let total = 0;
  for (const tr of $$("#composition tr")) {
    const [gas, pct] = $$("select, input", tr);
    if (pct.value.trim() === "") continue;
    parts.push(gas.value + " " + pct.value.trim());
    total += Number(pct.value) || 0;
  }
  field("mixture").value = parts.join("; ");
  $("#composition-total").textContent = parts.length ? "total " + (Math.round(total * 1000) / 1000) + " %" : "";
  changed();
}
function mixtureTyped() {
  const rows = [];
  for (const part of val("mixture").split(";")) {
    const m = part.trim().match(/^(.*\S)\s+([-+0-9.,eE]+)$/);
    if (!m) { if (part.trim()) return; continue; }
    const gas = T.gases.find((g) => g.name.toLowerCase() === m[1].toLowerCase());
    if (!gas) return;
    rows.push(compositionRow(gas.name, m[2]));
  }
  $("#composition").replaceChildren(...rows);
}

// ---- the case as typed -----------------------------------------------------------
function collect() {
  const c = {};
  for (const f of form.elements) {
    if (!f.name || f.name.endsWith("_unit")) continue;
    if (f.closest("[data-when]") && f.closest("[data-when]").hidden) continue;
    if (OPTIONAL.has(f.name) && f.value.trim() === "") continue;
    const unit = field(f.name + "_unit");
    c[unit ? f.name + "_" + unit.value : f.name] = f.value;
  }
  return c;
}

function changed() {
  clearTimeout(timer);
  timer = setTimeout(() => { timer = 0; compute(); }, DEBOUNCE_MS);
  $("#status-box").classList.add("busy");
}

async function compute() {
  const c = collect();
  const mine = ++seq;
  if (controller) controller.abort();
  controller = new AbortController();
  inFlight++;
  try {
    const answer = await (await api("POST", "/api/compute", c)).json();
    if (mine === seq) {
      state.lastCase = c;
      state.lastAnswer = answer;
      state.computed++;
      show(answer);
    }
  } catch (e) {
    if (e.name !== "AbortError" && mine === seq) notice(e.message, true);
  } finally {
    inFlight--;
    if (mine === seq) $("#status-box").classList.remove("busy");
  }
}

// ---- the answer -------------------------------------------------------------------
// The stem and unit of a column name: "bore_mm" -> ["bore", "MM"].
function columnParts(name, row) {
  if (LABELS[name] !== undefined && !name.startsWith("density") && !name.startsWith("base_density")) {
    let unit = "";
    if (name.endsWith("_pct")) unit = "%";
    else if (name.startsWith("straight_")) unit = "D";
    else if (name === "max_flow" || name === "normal_flow") unit = row.flow_units || "";
    else if (name === "iso_result") unit = {"1": "IN at 68 \u00b0F", "2": "LB/HR", "3": "IN W.C."}[row.option] || "";
    return [name, unit];
  }
  const cut = name.lastIndexOf("_");
  const stem = name.slice(0, cut), suffix = name.slice(cut + 1);
  const like = {normal_diff: "max_diff", pressure_loss: "max_diff", thickness_e_min: "bore", thickness_e_max: "bore",
    thickness_plate_max: "bore"}[stem] || stem;
  if (stem === "mass_flow") return [stem, {lbhr: "LB/HR", kgh: "KG/H"}[suffix] || suffix];
  return [stem, unitName(like, suffix)];
}

function valueRow(name, row) {
  const [stem, unit] = columnParts(name, row);
  return el("tr", {}, el("td", {cls: "k", text: LABELS[stem] || name}), el("td", {cls: "v", "data-column": name, text: row[name]}),
    el("td", {cls: "u", text: unit}));
}

// The suffixes a stem's columns take: its quantity's, or those of the quantity it is written like.
function suffixesOf(stem) {
  if (stem === "mass_flow") return ["lbhr", "kgh"];
  const like = {normal_diff: "max_diff", pressure_loss: "max_diff", thickness_e_min: "bore", thickness_e_max: "bore",
    thickness_plate_max: "bore"}[stem] || stem;
  const q = quantity(like);
  return q ? q.units.map((u) => u.suffix) : [];
}
function columnOf(row, stem) {
  const suffixes = suffixesOf(stem);
  return Object.keys(row).find((k) => k === stem || suffixes.some((x) => k === stem + "_" + x));
}

function show(a) {
  const row = a.row;
  const box = $("#status-box");
  const bad = a.outcome === "refused" || a.outcome === "stopped";
  box.className = "status " + (bad ? "bad" : a.outcome === "outside_limits" || a.warnings.length ? "warn" : "ok");
  $("#status").textContent = row.status !== undefined ? row.status : a.status;
  $("#warnings").replaceChildren(...a.warnings.map((w) => el("li", {text: w})));
  markFields(a);
  // The option's answer first, large.
  const answer = [];
  if (!bad) {
    const main = {"1": ["bore"], "2": ["max_flow", "normal_flow"], "3": ["max_diff"]}[row.option] || [];
    for (const stem of [...main, "beta", "mass_flow"]) {
      const name = columnOf(row, stem);
      if (!name || row[name] === "") continue;
      const [, unit] = columnParts(name, row);
      answer.push(el("div", {cls: "big"}, el("div", {cls: "what", text: LABELS[stem]}),
        el("span", {cls: "v", "data-column": name, text: row[name]}), el("span", {cls: "u", text: unit})));
    }
  }
  $("#answer").replaceChildren(...answer);
  const groups = [];
  if (!bad) {
    for (const [title, stems] of GROUPS) {
      const rows = [];
      for (const stem of stems) {
        const name = columnOf(row, stem);
        if (name && row[name] !== "") rows.push(valueRow(name, row));
      }
      if (rows.length) groups.push(el("div", {cls: "group"}, el("h3", {text: title}), el("table", {cls: "values"}, el("tbody", {}, ...rows))));
    }
  }
  $("#result-groups").replaceChildren(...groups);
  $("#plot").replaceChildren(...(a.plot ? [plot(a.plot)] : []));
  $("#plot-figure").hidden = !a.plot;
  const iso = a.sections.find((s) => s.title === "ISO 5167-2:2003");
  const sheet = [];
  if (iso) {
    sheet.push(el("h3", {text: "ISO 5167-2:2003 on the data sheet"}));
    sheet.push(el("table", {cls: "values"}, el("tbody", {}, ...iso.rows.map((r) =>
      el("tr", {}, el("td", {cls: "k", text: r.label}), el("td", {cls: "v", text: r.value}), el("td", {cls: "u", text: r.unit}))))));
    for (const t of iso.tables) {
      sheet.push(el("table", {cls: "values"}, el("thead", {}, el("tr", {}, ...t.headings.map((h) => el("th", {text: h})))),
        el("tbody", {}, ...t.rows.map((r) => el("tr", {}, ...r.map((c, i) => el("td", {cls: i ? "v" : "k", text: c})))))));
    }
  }
  $("#sheet-iso").replaceChildren(...sheet);
}

// The field a column names: the input of that name, or the quantity of its stem.
function fieldOfColumn(column) {
  if (column === "pipe_size_dn") return field("pipe_size_in");
  const direct = field(column);
  if (direct && !column.endsWith("_unit")) return direct;
  for (const stem of STEMS) {
    if (column.startsWith(stem + "_") && quantity(stem).units.some((u) => stem + "_" + u.suffix === column)) return field(stem);
  }
  return null;
}

function markFields(a) {
  for (const m of $$(".row .msg")) m.remove();
  for (const f of form.elements) { f.removeAttribute("aria-invalid"); f.classList.remove("warned"); f.removeAttribute("aria-describedby"); }
  const mark = (message, bad) => {
    const colon = message.indexOf(": ");
    if (colon < 0) return;
    const f = fieldOfColumn(message.slice(0, colon));
    if (!f) return;
    const row = f.closest(".row");
    if (!row) return;
    const id = "msg-" + f.name;
    row.append(el("div", {cls: "msg " + (bad ? "bad" : "warn"), id, text: message.slice(colon + 2)}));
    f.setAttribute("aria-describedby", id);
    if (bad) f.setAttribute("aria-invalid", "true"); else f.classList.add("warned");
  };
  if (a.outcome === "refused" && a.status_column) mark(a.status, true);
  for (const w of a.warnings) mark(w, false);
}

// ---- the plot -----------------------------------------------------------------------
const SVG = "http://www.w3.org/2000/svg";
function svg(tag, attrs = {}, text) {
  const e = document.createElementNS(SVG, tag);
  for (const [k, v] of Object.entries(attrs)) e.setAttribute(k, v);
  if (text !== undefined) e.textContent = text;
  return e;
}
function niceStep(max) {
  const raw = max / 5, p = Math.pow(10, Math.floor(Math.log10(raw)));
  return [1, 2, 2.5, 5, 10].map((m) => m * p).find((s) => s >= raw);
}
function tickText(v) { return Math.abs(v) >= 1e7 ? v.toExponential(1) : String(Number(v.toPrecision(6))); }
function plot(p) {
  const W = 560, H = 300, L = 62, R = 18, Tp = 14, B = 44;
  const xStep = niceStep(p.max.flow * 1.05), yStep = niceStep(p.max.diff * 1.08);
  const xMax = Math.ceil(p.max.flow * 1.05 / xStep) * xStep, yMax = Math.ceil(p.max.diff * 1.08 / yStep) * yStep;
  const x = (q) => L + (W - L - R) * q / xMax, y = (d) => H - B - (H - Tp - B) * d / yMax;
  const s = svg("svg", {viewBox: `0 0 ${W} ${H}`, role: "img",
    "aria-label": `Differential against flow: maximum ${p.max.flow} ${p.flow_unit} at ${p.max.diff} ${p.diff_unit}`});
  for (let v = 0; v <= xMax + xStep / 2; v += xStep) {
    s.append(svg("line", {x1: x(v), x2: x(v), y1: Tp, y2: H - B, class: "grid"}));
    s.append(svg("text", {x: x(v), y: H - B + 16, "text-anchor": "middle"}, tickText(v)));
  }
  for (let v = 0; v <= yMax + yStep / 2; v += yStep) {
    s.append(svg("line", {x1: L, x2: W - R, y1: y(v), y2: y(v), class: "grid"}));
    s.append(svg("text", {x: L - 6, y: y(v) + 4, "text-anchor": "end"}, tickText(v)));
  }
  s.append(svg("line", {x1: L, x2: W - R, y1: H - B, y2: H - B, class: "axis"}));
  s.append(svg("line", {x1: L, x2: L, y1: Tp, y2: H - B, class: "axis"}));
  if (p.uncertainty_pct > 0) {
    const u = p.uncertainty_pct / 100;
    const upper = p.points.map(([q, d]) => `${x(q * (1 - u))},${y(d)}`);
    const lower = p.points.slice().reverse().map(([q, d]) => `${x(q * (1 + u))},${y(d)}`);
    s.append(svg("polygon", {points: upper.concat(lower).join(" "), class: "band"}));
  }
  s.append(svg("polyline", {points: p.points.map(([q, d]) => `${x(q)},${y(d)}`).join(" "), class: "curve"}));
  const point = (q, d, cls, label) => {
    s.append(svg("circle", {cx: x(q), cy: y(d), r: 4.5, class: cls}));
    s.append(svg("text", {x: x(q) - 8, y: y(d) - 8, "text-anchor": "end"}, label));
  };
  const short = (v) => String(Number(v.toPrecision(5)));
  if (p.normal) point(p.normal.flow, p.normal.diff, "pt-normal", `normal ${short(p.normal.flow)}, ${short(p.normal.diff)}`);
  point(p.max.flow, p.max.diff, "pt-max", `max ${short(p.max.flow)}, ${short(p.max.diff)}`);
  s.append(svg("text", {x: L + (W - L - R) / 2, y: H - 8, "text-anchor": "middle"}, `Flow, ${p.flow_unit}`));
  s.append(svg("text", {x: 14, y: Tp + (H - Tp - B) / 2, "text-anchor": "middle",
    transform: `rotate(-90 14 ${Tp + (H - Tp - B) / 2})`}, `Differential, ${p.diff_unit}`));
  return s;
}

// ---- actions --------------------------------------------------------------------------
function download(blob, name) {
  const url = URL.createObjectURL(blob);
  const a = el("a", {href: url, download: name});
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 30000);
}
const fileName = (tag) => (tag.trim() || "case").replace(/[^A-Za-z0-9._-]/g, "_");

function resetForm() {
  form.reset();
  for (const [k, v] of Object.entries(DEFAULTS)) setVal(k, v);
  updateChoices();
  for (const [k, v] of Object.entries(DEFAULTS)) setVal(k, v);
  updateChoices();
  fillPipeId();
  $("#composition").replaceChildren();
  compositionChangedQuietly();
}
function compositionChangedQuietly() { $("#composition-total").textContent = ""; }

// A row of the log back into the form.
function loadCells(cells) {
  form.reset();
  for (const k of ["option", "method", "fluid"]) if (cells[k] !== undefined) setVal(k, cells[k]);
  updateChoices();
  const later = [];
  for (const [k, v] of Object.entries(cells)) {
    if (k === "pipe_size_dn") {
      const size = T.pipe_sizes.find((s) => String(s.dn) === v.trim());
      if (size) setVal("pipe_size_in", size.nps);
      continue;
    }
    const f = fieldOfColumn(k);
    if (!f || ["status", "warnings"].includes(k)) continue;
    if (STEMS.includes(f.name) && k !== f.name) setVal(f.name + "_unit", k.slice(f.name.length + 1));
    later.push([f.name, v]);
  }
  for (const [name, v] of later) if (name === "pipe_size_in" || name === "density_basis") setVal(name, v);
  updateChoices();
  for (const [name, v] of later) setVal(name, v);
  for (const u of $$("[data-unit-of=flow_units]")) u.textContent = val("flow_units");
  showFields();
  mixtureTyped();
  changed();
}

async function save() {
  try {
    const a = await (await api("POST", "/api/cases", collect())).json();
    show(a);
    notice("Saved " + (a.row.tag || "the case") + " to the case log.");
  } catch (e) { notice("Not saved: " + e.message, true); }
}
async function sheet() {
  try {
    download(await (await api("POST", "/api/datasheet", collect())).blob(), fileName(val("tag")) + ".pdf");
  } catch (e) { notice(e.message, true); }
}

function openPanel(id) {
  for (const p of $$(".panel")) p.hidden = p.id !== id || !p.hidden;
  const p = $("#" + id);
  if (!p.hidden) { const first = $("input", p); if (first) first.focus(); }
  if (id === "cases-panel" && !p.hidden) loadCases();
}
let cases = [];
async function loadCases() {
  try {
    cases = (await (await api("GET", "/api/cases")).json()).cases;
    listCases();
  } catch (e) { $("#case-list").replaceChildren(el("li", {text: e.message})); }
}
function listCases() {
  const q = $("#case-search").value.trim().toLowerCase();
  const shown = cases.filter((c) => c.tag.toLowerCase().includes(q));
  $("#case-list").replaceChildren(...shown.map((c) => {
    const b = el("button", {type: "button"}, el("strong", {text: c.tag}), el("span", {cls: "when", text: c.calculated_at.replace("T", " ")}),
      el("span", {cls: "what", text: c.fluid_name}), el("span", {cls: "what", text: c.rows + (c.rows === 1 ? " row" : " rows") + ", " + c.status}));
    b.addEventListener("click", () => history(c.tag));
    return el("li", {}, b);
  }));
  if (!shown.length) $("#case-list").append(el("li", {cls: "what", text: cases.length ? "no tag matches" : "the log has no case yet"}));
}
async function history(tag) {
  try {
    const h = await (await api("GET", "/api/cases/" + encodeURIComponent(tag))).json();
    const rows = h.rows.slice().reverse();
    const open = (r) => { loadCells(r.cells); notice("Opened " + h.tag + " of " + (r.cells.calculated_at || "").replace("T", " ") + "."); };
    const last = el("button", {type: "button", cls: "primary", text: "Open the last row"});
    last.addEventListener("click", () => open(h.rows[h.rows.length - 1]));
    $("#case-history").replaceChildren(el("h3", {text: h.tag + ": " + h.rows.length + (h.rows.length === 1 ? " row" : " rows")}), last,
      el("table", {cls: "history"}, el("tbody", {}, ...rows.map((r) => {
        const b = el("button", {type: "button", text: "Open"});
        b.addEventListener("click", () => open(r));
        if (r.fault) b.disabled = true;
        return el("tr", {}, el("td", {text: (r.cells.calculated_at || "").replace("T", " ")}),
          el("td", {text: r.fault || r.cells.status || ""}), el("td", {}, b));
      }))));
  } catch (e) { notice(e.message, true); }
}

async function batch(sheets) {
  const file = $("#list-file").files[0];
  if (!file) { notice("Choose a case CSV first.", true); return; }
  try {
    const r = await api("POST", "/api/batch" + (sheets ? "?datasheets=1" : ""), await file.text(), "text/csv");
    $("#list-summary").textContent = r.headers.get("X-Orifice-Summary") || "";
    const base = file.name.replace(/\.csv$/i, "");
    download(await r.blob(), sheets ? base + "-datasheets.pdf" : base + "-checked.csv");
  } catch (e) { $("#list-summary").textContent = e.message; }
}

// ---- start ------------------------------------------------------------------------------
async function start() {
  try {
    const held = document.getElementById("tables");
    T = held ? JSON.parse(held.textContent) : await (await api("GET", "/api/tables")).json();
  } catch (e) { notice("The tables could not be read: " + e.message, true); return; }
  setUpChoices();
  resetForm();
  form.addEventListener("input", (e) => {
    if (e.target.name === "pipe_id") delete e.target.dataset.fromTable;
    if (e.target.name === "mixture") mixtureTyped();
    if (e.target.name) changed();
  });
  form.addEventListener("change", (e) => {
    const n = e.target.name;
    if (!n) return;
    if (["option", "method", "fluid", "flow_units", "density_basis", "pipe_size_in"].includes(n)) updateChoices();
    if (n === "pipe_size_in" || n === "pipe_schedule" || (n === "pipe_id_unit" && field("pipe_id").dataset.fromTable)) fillPipeId();
    changed();
  });
  form.addEventListener("submit", (e) => e.preventDefault());
  $("#add-gas").addEventListener("click", () => { $("#composition").append(compositionRow()); $$("#composition tr input").pop().focus(); });
  $("#act-new").addEventListener("click", () => { resetForm(); changed(); field("tag").focus(); });
  $("#act-duplicate").addEventListener("click", () => { setVal("tag", ""); changed(); field("tag").focus(); notice("A copy of the case: give it its tag."); });
  $("#act-save").addEventListener("click", save);
  $("#act-sheet").addEventListener("click", sheet);
  $("#act-cases").addEventListener("click", () => openPanel("cases-panel"));
  $("#act-list").addEventListener("click", () => openPanel("list-panel"));
  $("#case-search").addEventListener("input", listCases);
  $("#list-csv").addEventListener("click", () => batch(false));
  $("#list-sheets").addEventListener("click", () => batch(true));
  for (const b of $$("[data-close]")) b.addEventListener("click", () => { $("#" + b.dataset.close).hidden = true; });
  document.addEventListener("keydown", (e) => { if (e.key === "Escape") for (const p of $$(".panel")) p.hidden = true; });
  compute();
}
start();
})();
)PAGE";
}

}  // namespace orifice::web
