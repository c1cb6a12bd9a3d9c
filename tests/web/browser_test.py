#!/usr/bin/python3
"""The page in headless Chromium through Selenium, as a user meets it.

Starts `orifice serve --port 0`, opens the URL it prints, fills the three
cases of fixtures/three_cases.json by the inputs' names (a gas in SI by
ISO 5167-2, a steam line by Spink, a liquid by Miller), and checks that every
element with data-column holds exactly the cell `orifice batch` writes for the
row the page sent; then picks a pipe from the table and checks the I.D. it
fills, and the schedule warning when the I.D. is overtyped; saves a case and
finds it in the Cases panel; runs two of the cases as a list in the List panel. The server and the browser are always ended.

Usage: browser_test.py ORIFICE_BINARY SOURCE_DIR
Exit 0 when every check holds, 1 when one fails (or the packages
scripts/ensure-deps installs are missing), 77 (skipped) only when Chromium is
installed but cannot start here.
"""
import csv
import io
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIPPED = 77


def say(text):
    print(text, flush=True)


def main():
    binary, source = sys.argv[1], sys.argv[2]
    try:
        from selenium import webdriver
        from selenium.webdriver.chrome.options import Options
        from selenium.webdriver.chrome.service import Service
        from selenium.webdriver.common.by import By
        from selenium.webdriver.support.ui import Select
    except ImportError as e:
        say("FAIL: python3-selenium is not installed (%s); scripts/ensure-deps installs it" % e)
        return 1
    chromium = shutil.which("chromium")
    driver_path = shutil.which("chromedriver")
    if not chromium or not driver_path:
        say("FAIL: chromium or chromedriver is not installed; scripts/ensure-deps installs them")
        return 1

    with open(os.path.join(source, "tests/web/fixtures/three_cases.json")) as f:
        cases = json.load(f)
    work = tempfile.mkdtemp(prefix="orifice-browser-")
    log = os.path.join(work, "cases.csv")
    WORK["log"] = log
    env = dict(os.environ)
    env.pop("ORIFICE_CASES", None)
    server = subprocess.Popen([binary, "serve", "--port", "0", "--cases", log], stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, text=True, env=env)
    driver = None
    try:
        url = server.stdout.readline().strip()
        if not url.startswith("http://127.0.0.1:"):
            say("FAIL: the first line is not the URL: %r" % url)
            return 1
        options = Options()
        for flag in ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update", "--disable-sync",
                     "--window-size=1280,800", "--user-data-dir=" + os.path.join(work, "profile")]:
            options.add_argument(flag)
        if os.geteuid() == 0:
            options.add_argument("--no-sandbox")
        options.binary_location = chromium
        try:
            driver = webdriver.Chrome(service=Service(driver_path), options=options)
        except Exception as e:  # Chromium cannot start here: no display libraries, no sandbox, ...
            say("skipped: Chromium cannot start: %s" % str(e).splitlines()[0])
            return SKIPPED
        driver.set_window_size(1280, 800)
        return run_checks(driver, url, binary, cases, By, Select)
    finally:
        if driver is not None:
            driver.quit()
        server.terminate()
        try:
            status = server.wait(timeout=20)
        except subprocess.TimeoutExpired:
            server.kill()
            status = server.wait()
        if status != 0:
            say("FAIL: orifice serve ended with %d after SIGTERM: %s" % (status, server.stderr.read()))
            sys.exit(1)
        shutil.rmtree(work, ignore_errors=True)


def wait_settled(driver, since):
    """Until the page has computed after `since` computations and nothing is pending."""
    deadline = time.time() + 15
    calm = 0
    while time.time() < deadline:
        done = driver.execute_script(
            "return window.orifice && window.orifice.settled() && window.orifice.computed > arguments[0]", since)
        calm = calm + 1 if done else 0
        if calm >= 3:
            return
        time.sleep(0.05)
    raise AssertionError("the page did not compute within 15 s")


def computed_count(driver):
    return driver.execute_script("return window.orifice ? window.orifice.computed : 0")


class Failures:
    def __init__(self):
        self.count = 0

    def check(self, ok, text):
        if not ok:
            self.count += 1
            say("FAIL: " + text)


def fill(driver, case, tables, By, Select):
    """Types the case into the form by the inputs' names, choices first."""
    stems = {q["stem"]: [u["suffix"] for u in q["units"]] for q in tables["quantities"]}

    def control(name):
        return driver.find_element(By.NAME, name)

    def put(name, value):
        e = control(name)
        if e.tag_name == "select":
            Select(e).select_by_value(value)
        else:
            e.clear()
            e.send_keys(value)

    def target(key):
        try:
            control(key)
            return key, None
        except Exception:
            pass
        for stem, suffixes in stems.items():
            for suffix in suffixes:
                if key == stem + "_" + suffix:
                    return stem, suffix
        raise AssertionError("no input for the column " + key)

    first = ["option", "method", "fluid", "flow_units", "density_basis", "pipe_size_in", "pipe_schedule"]
    keys = [k for k in first if k in case] + [k for k in case if k not in first]
    for key in keys:
        name, suffix = target(key)
        if suffix is not None:
            Select(control(name + "_unit")).select_by_value(suffix)
        put(name, case[key])


def batch_row(binary, sent):
    """The row `orifice batch` writes for the row the page sent, by column."""
    out = io.StringIO()
    w = csv.writer(out, lineterminator="\r\n")
    w.writerow(list(sent.keys()))
    w.writerow(list(sent.values()))
    done = subprocess.run([binary, "batch", "--quiet", "-"], input=out.getvalue(), capture_output=True, text=True)
    rows = list(csv.reader(io.StringIO(done.stdout)))
    return dict(zip(rows[0], rows[1]))


def shown_columns(driver):
    return driver.execute_script(
        "return Array.from(document.querySelectorAll('[data-column]'))"
        ".map(e => [e.getAttribute('data-column'), e.textContent]);")


WORK = {}


def log_path(_driver):
    return WORK["log"]


def run_checks(driver, url, binary, cases, By, Select):
    failures = Failures()
    driver.get(url)
    failures.check(driver.current_url.rstrip("/").endswith(url.split("/?")[0].split("//")[1]) and "token" not in
                   driver.current_url, "the token is taken out of the address: " + driver.current_url)
    wait_settled(driver, 0)
    tables = driver.execute_script(
        "return fetch('/api/tables', {credentials: 'same-origin'}).then(r => r.json());")
    answers = {"1": "bore", "2": "max_flow", "3": "max_diff"}
    for entry in cases:
        case = entry["case"]
        driver.find_element(By.ID, "act-new").click()
        before = computed_count(driver)
        fill(driver, case, tables, By, Select)
        wait_settled(driver, before)
        sent = driver.execute_script("return window.orifice.lastCase")
        for key, value in case.items():
            failures.check(sent.get(key) == value,
                           "%s: the page sent %s = %r, typed %r" % (entry["name"], key, sent.get(key), value))
        expected = batch_row(binary, sent)
        shown = shown_columns(driver)
        names = [n for n, _ in shown]
        failures.check(len(shown) >= 8, "%s: only %d results shown" % (entry["name"], len(shown)))
        failures.check(expected.get("status") == "ok", "%s: batch status %r" % (entry["name"], expected.get("status")))
        failures.check(any(n.startswith(answers[case["option"]]) for n in names),
                       "%s: the answer is not shown among %s" % (entry["name"], names))
        for name, text in shown:
            failures.check(name in expected and expected[name] == text,
                           "%s: data-column %s shows %r, orifice batch writes %r" %
                           (entry["name"], name, text, expected.get(name)))
        failures.check(driver.find_elements(By.CSS_SELECTOR, "#plot svg circle.pt-max"),
                       "%s: the plot has no maximum point" % entry["name"])
        say("ok: %s: %d data-column texts agree with orifice batch" % (entry["name"], len(shown)))

    # Saved, then found in the Cases panel.
    driver.find_element(By.ID, "act-save").click()
    deadline = time.time() + 10
    while "Saved" not in driver.find_element(By.ID, "notice").text and time.time() < deadline:
        time.sleep(0.05)
    failures.check("Saved FT-202" in driver.find_element(By.ID, "notice").text,
                   "save: the notice says %r" % driver.find_element(By.ID, "notice").text)
    driver.find_element(By.ID, "act-cases").click()
    deadline = time.time() + 10
    while not driver.find_elements(By.CSS_SELECTOR, "#case-list li button") and time.time() < deadline:
        time.sleep(0.05)
    listed = [e.text for e in driver.find_elements(By.CSS_SELECTOR, "#case-list li button strong")]
    failures.check(listed == ["FT-202"], "the Cases panel lists %s" % listed)
    driver.find_element(By.CSS_SELECTOR, "[data-close=cases-panel]").click()

    # The List panel takes a CSV file and runs it as orifice batch does.
    listing = os.path.join(os.path.dirname(log_path(driver)), "instruments.csv")
    out = io.StringIO()
    w = csv.writer(out, lineterminator="\r\n")
    us = [entry["case"] for entry in cases[1:]]  # the two cases in US units: one list
    keys = sorted({k for c in us for k in c})
    w.writerow(keys)
    for c in us:
        w.writerow([c.get(k, "") for k in keys])
    with open(listing, "w", newline="") as f:
        f.write(out.getvalue())
    driver.find_element(By.ID, "act-list").click()
    driver.find_element(By.ID, "list-file").send_keys(listing)
    driver.find_element(By.ID, "list-csv").click()
    deadline = time.time() + 10
    while not driver.find_element(By.ID, "list-summary").text and time.time() < deadline:
        time.sleep(0.05)
    failures.check(driver.find_element(By.ID, "list-summary").text == "2 rows: 2 computed, 0 refused, 0 stopped",
                   "the List panel says %r" % driver.find_element(By.ID, "list-summary").text)
    driver.find_element(By.CSS_SELECTOR, "[data-close=list-panel]").click()

    # The pipe table fills the I.D.; an overtyped I.D. is warned beside its field.
    driver.find_element(By.ID, "act-new").click()
    Select(driver.find_element(By.NAME, "pipe_size_in")).select_by_value("6")
    Select(driver.find_element(By.NAME, "pipe_schedule")).select_by_value("80")
    pipe_id = driver.find_element(By.NAME, "pipe_id")
    failures.check(pipe_id.get_attribute("value") == "5.761", "NPS 6 schedule 80 fills %r" % pipe_id.get_attribute("value"))
    Select(driver.find_element(By.NAME, "pipe_id_unit")).select_by_value("mm")
    failures.check(pipe_id.get_attribute("value") == "146.33", "in mm it fills %r" % pipe_id.get_attribute("value"))
    Select(driver.find_element(By.NAME, "pipe_id_unit")).select_by_value("in")
    before = computed_count(driver)
    fill(driver, {k: v for k, v in cases[1]["case"].items() if k not in ("pipe_size_in", "pipe_schedule", "pipe_id_in")},
         tables, By, Select)
    pipe_id.clear()
    pipe_id.send_keys("6.065")
    wait_settled(driver, before)
    warnings = [e.text for e in driver.find_elements(By.CSS_SELECTOR, "#warnings li")]
    failures.check("pipe_id_in: 6.065 IS NOT SCHEDULE 80 (5.761)" in warnings, "the warnings are %s" % warnings)
    beside = driver.find_elements(By.CSS_SELECTOR, "#msg-pipe_id")
    failures.check(beside and "IS NOT SCHEDULE 80" in beside[0].text, "no warning beside the I.D.")
    say("ok: the pipe table fills the I.D. (5.761 in, 146.33 mm) and an overtyped one is warned")
    return 1 if failures.count else 0


if __name__ == "__main__":
    sys.exit(main())
