// src/properties: the property standards of the program's fluids, in SI and
// double precision, each equation as its publication numbers it:
//   aga8.h       AGA Report No. 8 Part 1 (2017), DETAIL characterization: the
//                compressibility, density, speed of sound and isentropic
//                exponent of natural gas from pressure, temperature and the
//                composition, with the report's ranges of use;
//   if97.h       IAPWS-IF97 (IAPWS R7-97(2012)) regions 1, 2, 3 and 4 and the
//                2-3 boundary: density, speed of sound and isentropic exponent
//                of water and steam from pressure and temperature;
//   viscosity.h  the IAPWS 2008 viscosity of water and steam (IAPWS R12-08);
//   *_coefficients.h  the published coefficients, as constexpr tables.
// A pure-core folder: it includes text and units only, and the gas, rules,
// report, casefile and batch layers (and the front ends) may include it.
//
// This header: how a property evaluation went, as the program's one status
// value (text/status.h): ok, a warning with the values there
// (kOutsideNormalRange, isWarning), or a refusal with a stable code and a
// message; nothing in this folder throws.
#pragma once

#include "text/status.h"
