#!/usr/bin/env python3
"""A generated instrument list for comparing two builds' batch outputs.

usage: generate_list.py SEED ROWS us|si [x] > list.csv
  us / si: the seed's columns or SI columns; x: add the inputs only files give
  (pipe material, upstream fitting, the input uncertainties).

Rows mix gas, steam, vapor and liquid; options 1, 2 and 3; methods 1, 2 and 3;
flange, pipe, corner and D and D/2 taps; typed, mw_z, base_z, mixture and steam
densities; bores from beta 0.001 to 0.99; and a few unreadable or zero inputs,
so that rows compute, fall outside the limits of use, stop and are refused.
The same seed gives the same list. Compare with, for two builds A and B:
  A/orifice batch --quiet -o a.csv list.csv; B/orifice batch --quiet -o b.csv list.csv; cmp a.csv b.csv
"""
import random, sys
random.seed(int(sys.argv[1]))
n = int(sys.argv[2]); si = sys.argv[3] == 'si'
extra = len(sys.argv) > 4
US = ("tag,fluid_name,option,method,fluid,pressure_psig,temperature_f,viscosity_cp,heat_ratio,flow_units,"
      "max_flow,normal_flow,pipe_size_in,pipe_schedule,pipe_id_in,bore_in,plate_material,taps,max_diff_inwc,"
      "density_basis,density_lbft3,molecular_weight,compressibility_z,base_density_lbft3,mixture_basis,mixture")
SI = ("tag,fluid_name,option,method,fluid,pressure_barg,temperature_c,viscosity_mpas,heat_ratio,flow_units,"
      "max_flow,normal_flow,pipe_size_dn,pipe_schedule,pipe_id_mm,bore_mm,plate_material,taps,max_diff_mbar,"
      "density_basis,density_kgm3,molecular_weight,compressibility_z,base_density_kgm3,mixture_basis,mixture")
EXTRA = ",pipe_material,upstream_fitting,u_pipe_id_pct,u_bore_pct,u_diff_pct,u_density_pct"
hdr = (SI if si else US) + (EXTRA if extra else "")
out = [hdr]
def dec(lo, hi, p):
    return f"{random.uniform(lo, hi):.{p}f}"
def pick(*a): return random.choice(a)
pipes_us = [("2","40","2.067"),("3","40","3.068"),("4","40","4.026"),("6","40","6.065"),("8","40","7.981"),("3","80","2.9"),("6","80","5.761"),("12","40","11.938"),("1","40","1.049"),("24","STD","23.25")]
pipes_si = [("50","40","52.5"),("80","40","77.93"),("100","40","102.26"),("150","40","154.05"),("200","40","202.72"),("300","40","303.23"),("25","40","26.64")]
for i in range(n):
    fluid = pick("GAS","GAS","STEAM","VAPOR","LIQUID","LIQUID")
    method = pick("1","2","3","3")
    option = pick("1","2","3")
    taps = pick("FLANGE","FLANGE","PIPE TAPS","CORNER","D AND D/2") if method=="3" else pick("FLANGE","FLANGE","FLANGE","PIPE TAPS","CORNER")
    plate = pick("304/316 SS","CARBON STEEL","MONEL")
    if si:
        ps, sch, pid = random.choice(pipes_si); pidv=float(pid)
        if random.random()<0.3: pid = dec(pidv*0.97, pidv*1.03, 2)
        pidv = float(pid)
        press = dec(0.5, 40, 3) if fluid!="STEAM" else dec(2, 40, 2)
        temp = dec(-20, 300, 1) if fluid!="STEAM" else dec(150, 450, 1)
        visc = dec(0.5, 20, 3) if fluid=="LIQUID" else dec(0.008, 0.025, 4)
        diff = dec(20, 600, 1) if random.random()<0.9 else dec(1, 3000, 1)
    else:
        ps, sch, pid = random.choice(pipes_us); pidv=float(pid)
        if random.random()<0.3: pid = dec(pidv*0.97, pidv*1.03, 3)
        pidv = float(pid)
        press = dec(5, 600, 1) if fluid!="STEAM" else dec(30, 600, 1)
        temp = dec(0, 500, 1) if fluid!="STEAM" else dec(300, 800, 1)
        visc = dec(0.5, 20, 3) if fluid=="LIQUID" else dec(0.008, 0.025, 4)
        diff = dec(10, 250, 2) if random.random()<0.9 else dec(0.5, 1200, 2)
    beta = random.uniform(0.05, 0.85) if random.random()<0.85 else random.uniform(0.001, 0.99)
    bore = f"{pidv*beta:.{2 if si else 4}f}"
    k = "" if fluid=="LIQUID" else dec(1.1, 1.45, 3)
    area = (pidv/ (1000 if si else 39.37))**2
    if fluid=="LIQUID":
        units = pick("M3/H","KG/H","T/H") if si else pick("GPM","#/HR","GPM")
        flow = dec(1, 400, 2) if units!="KG/H" else dec(500, 300000, 1)
        if not si and units=="#/HR": flow = dec(1000, 800000, 1)
        if not si and units=="GPM": flow = dec(5, 3000, 2)
        basis = "typed"; dens = dec(700,1100,2) if si else dec(40,70,3); mw=z=bd=""; mixb=mix=""
    elif fluid=="STEAM":
        units = "KG/H" if si else "#/HR"
        flow = dec(200, 200000, 1)
        basis = "steam"; dens=mw=z=bd=""; mixb=mix=""
    else:
        units = pick("NM3/H","SM3/H","KG/H","SM3/D") if si else pick("SCFH","SCFD","#/HR","MSCFD")
        flow = {"NM3/H":dec(10,60000,1),"SM3/H":dec(10,60000,1),"SM3/D":dec(1000,9e5,0),"KG/H":dec(10,60000,1),"SCFH":dec(1000,2e6,0),"SCFD":dec(2e4,5e7,0),"#/HR":dec(50,1e5,1),"MSCFD":dec(10,5e4,2)}[units]
        basis = pick("mw_z","typed","base_z","mixture") if fluid=="GAS" else pick("mw_z","typed")
        dens=mw=z=bd=""; mixb=mix=""
        if basis=="mw_z": mw=dec(2,80,2); z=dec(0.8,1.02,3)
        elif basis=="typed":
            dens = dec(0.5,80,3) if si else dec(0.03,5,4)
            if units[0]=="S" or units in ("NM3/H","MSCFD"): mw=dec(2,80,2)
        elif basis=="base_z": z=dec(0.8,1.02,3); bd = dec(0.6,3,4) if si else dec(0.04,0.2,5)
        else:
            mixb=pick("VOLUME","WEIGHT"); mix=pick("Methane 88.5; Ethane 5.2; Propane 2; Nitrogen 2.5; Carbon Dioxide 1.8","Hydrogen 10; Methane 60; Ethane 20; Propane 10","Methane 100")
    normal = ""
    if option=="1" and (method!="3" or random.random()<0.5): normal = f"{float(flow)*random.uniform(0.3,1.0):.2f}"
    maxflow = "" if option=="2" else flow
    borec = "" if option=="1" else bore
    diffc = "" if option=="3" else diff
    if random.random()<0.02: press = pick("abc","-5","0","1e40")
    if random.random()<0.01: pid = "0"
    row = [f"T-{i}", "FLUID", option, method, fluid, press, temp, visc, k, units, maxflow, normal, ps, sch, pid, borec, plate, taps, diffc, basis, dens, mw, z, bd, mixb, '"'+mix+'"' if mix else ""]
    if extra:
        row += [pick("","CARBON STEEL","304/316 SS","MONEL"), pick("","90 BEND","TEE","REDUCER","THERMOWELL","2 BENDS SAME PLANE"),
                pick("","0.1","0.3"), pick("","0.05","0.1"), pick("","0.25","1"), pick("","0.2","0.5")]
    out.append(",".join(row))
sys.stdout.write("\r\n".join(out) + "\r\n")
