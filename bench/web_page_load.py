#!/usr/bin/python3
"""The page's load in headless Chromium: the load event and the first result.

Starts `orifice serve --port 0`, opens its URL, then loads the page again
twenty times, each time reading the Navigation Timing of the load (from the
start of the navigation to the load event) and the time until the first
result is on the page (window.orifice.computed > 0: the page computes its
first case at once; later ones wait 150 ms after the last key). Prints the medians. Also saves a
screenshot of the page at 1280 x 800 with the gas case of the test fixtures
typed in, when given a file name.

Usage: bench/web_page_load.py [ORIFICE_BINARY] [SCREENSHOT.png]
Goal: the page loaded in under 200 ms.
"""
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "web"))


def main():
    binary = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "build", "orifice")
    shot = sys.argv[2] if len(sys.argv) > 2 else None
    from selenium import webdriver
    from selenium.webdriver.chrome.options import Options
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.by import By
    from selenium.webdriver.support.ui import Select
    import browser_test

    work = tempfile.mkdtemp(prefix="orifice-page-load-")
    server = subprocess.Popen([binary, "serve", "--port", "0", "--cases", os.path.join(work, "cases.csv")],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    driver = None
    try:
        url = server.stdout.readline().strip()
        options = Options()
        for flag in ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--hide-scrollbars",
                     "--disable-background-networking", "--disable-component-update", "--disable-sync",
                     "--user-data-dir=" + os.path.join(work, "profile")]:
            options.add_argument(flag)
        if os.geteuid() == 0:
            options.add_argument("--no-sandbox")
        driver = webdriver.Chrome(service=Service(shutil.which("chromedriver")), options=options)
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                               {"width": 1280, "height": 800, "deviceScaleFactor": 1, "mobile": False})
        driver.get(url)
        browser_test.wait_settled(driver, 0)
        page = url.split("/?")[0] + "/"
        loads, firsts = [], []
        for _ in range(20):
            driver.get(page)
            start = time.time()
            while not driver.execute_script("return window.orifice && window.orifice.computed > 0"):
                time.sleep(0.002)
            timing = driver.execute_script(
                "const t = performance.getEntriesByType('navigation')[0];"
                "return [t.loadEventEnd, performance.now()];")
            loads.append(timing[0])
            firsts.append(timing[1])
        print("page load event: median %.1f ms, max %.1f ms (20 loads)" % (statistics.median(loads), max(loads)))
        print("first result shown: median %.1f ms after navigation" % statistics.median(firsts))
        if shot:
            with open(os.path.join(HERE, "..", "tests", "web", "fixtures", "three_cases.json")) as f:
                case = json.load(f)[0]["case"]
            tables = driver.execute_script("return fetch('/api/tables').then(r => r.json());")
            before = browser_test.computed_count(driver)
            browser_test.fill(driver, case, tables, By, Select)
            browser_test.wait_settled(driver, before)
            driver.execute_script("document.activeElement.blur(); window.scrollTo(0, 0);")
            time.sleep(0.2)
            driver.save_screenshot(shot)
            print("screenshot: " + shot)
    finally:
        if driver is not None:
            driver.quit()
        server.terminate()
        server.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
