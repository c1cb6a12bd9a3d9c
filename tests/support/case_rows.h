// The input header of a case CSV as a spreadsheet would hold it, for tests
// that write lists by hand: every input column, in the program's order.
#pragma once

namespace orifice::test {

inline constexpr const char* kCaseInputHeader =
    "tag,fluid_name,option,method,fluid,pressure_psig,temperature_f,viscosity_cp,heat_ratio,flow_units,"
    "max_flow,normal_flow,pipe_size_in,pipe_schedule,pipe_id_in,bore_in,plate_material,taps,max_diff_inwc,"
    "density_basis,density_lbft3,molecular_weight,compressibility_z,base_density_lbft3,mixture_basis,mixture\r\n";

}  // namespace orifice::test
