/*
 * Bare page texts; a program links these or page_css.cpp and page_html.cpp, not both.
 */
#include "web/web_api.h"
namespace orifice::web {
std::string_view pageHtml() { return "<!doctype html><title>orifice</title>"; }
std::string_view pageCss() { return ""; }
std::string_view pageJs() { return ""; }
}  // namespace orifice::web
