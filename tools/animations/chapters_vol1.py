"""Volume I, the ship afloat: chapters 1 to 13."""

from panels import Anim, Lab, Volume

VOLUME = Volume()
chapter = VOLUME.chapter
CHAPTERS = VOLUME.chapters

V1 = "vol1"

chapter(1, V1, 1, "Flotation and displacement",
        intro=["A ship floats because the water she pushes aside weighs exactly as much as she does. "
               "This is Archimedes' principle: a floating body displaces its own weight of the liquid it "
               "floats in. The weight of the ship is called her displacement, and it is measured in tonnes.",
               "For a box-shaped barge the underwater volume is simply length x breadth x draught, so the "
               "draught follows at once from the displacement: d = displacement / (L x B x density). "
               "Load the barge and her draught rises in proportion; discharge and she rises out of the water."],
        points=["Displacement (t) = underwater volume (m³) x density of the water (t/m³).",
                "The weight acts down through G; the buoyancy acts up through B, the centre of the underwater volume.",
                "Floating at rest, weight and buoyancy are equal and act in the same vertical line."],
        panels=[
            Lab("lab1", "Archimedes' principle: a box barge finds her draught", "barge_load",
                controls=["cargo"],
                text="Move the cargo slider. The barge sinks until the water she displaces weighs as much as she "
                     "does: her lightship of 2000 t and the cargo together.",
                note='<span class="f">d = W / (L x B x 1.025)</span>, so 1025 t of cargo sinks this barge 0.50 m: a box\'s '
                     'formula, for a waterplane that stays L x B at every draught.',
                outcome="Explain why a loaded barge floats deeper, and work out a box barge's draught from her "
                        "displacement.",
                look=["The weight arrow at G and the buoyancy arrow at B are always the same length.",
                      "Each 1025 t of cargo sinks the barge a further 0.50 m.",
                      "B stays half way down the draught, because the underwater shape is a box."],
                section="Section 1.2: Archimedes' principle"),
            Anim("anim1", "Loading a barge: weight and buoyancy stay equal", "barge_load",
                 play=("cargo", 0, 16000, 240),
                 readouts=["disp", "d", "f"],
                 play_words="loads the barge from empty to 16 000 t of cargo",
                 text="Press Play and watch the barge take 16 000 t of cargo. At every moment the buoyancy grows "
                      "by exactly the weight added.",
                 note="The freeboard falls as the draught rises: freeboard = depth - draught.",
                 outcome="Describe how draught and freeboard change as a vessel is loaded.",
                 look=["The draught rises in equal steps for equal weights, because the sides are vertical.",
                       "The freeboard shrinks by the same amount as the draught grows."],
                 section="Section 1.3: Loading and discharging"),
        ])

chapter(2, V1, 2, "Density and relative density",
        intro=["The same ship floats at different draughts in different waters. Sea water is denser than "
               "river water, so fewer cubic metres of it weigh as much as the ship: she floats higher in the "
               "sea and deeper in fresh water.",
               "Relative density (RD) compares a water's density with that of fresh water: 1.000 for fresh water, "
               "1.025 for salt water, and something between for the dock water of an estuary port. Her weight does "
               "not change; only the volume she must displace does."],
        points=["Underwater volume = displacement / density.",
                "Moving from salt to fresh water a box barge sinks in the proportion 1.025 / 1.000.",
                "A hydrometer reading gives the relative density of the water alongside."],
        panels=[
            Lab("lab1", "One barge, three waters", "barge_rd",
                controls=["rd", "W"], readouts=["d", "vol", "sink"],
                text="Change the density of the water, then her displacement. The red mark shows where she would "
                     "float in salt water.",
                note='<span class="f">d = W / (L x B x RD)</span> for a box: the draught varies inversely with the density.',
                outcome="Work out the change of draught of a box-shaped vessel passing between waters of different "
                        "density.",
                look=["Lower density, larger underwater volume, deeper draught.",
                      "At RD 1.025 the waterline sits on the red mark."],
                section="Section 2.1: Density and relative density"),
            Anim("anim1", "From the river to the sea", "barge_rd",
                 play=("rd", 1.000, 1.025, 250), readouts=["rdv", "d", "sink"],
                 play_words="carries the barge from fresh river water out into the sea",
                 text="Press Play: the barge of 12 000 t steams from fresh water into sea water and rises as the "
                      "water grows denser.",
                 note="The whole rise from fresh to salt water is about 14.6 cm for this box barge.",
                 outcome="Describe how a ship rises when she passes from fresh water into salt water.",
                 look=["The barge rises as the density increases; her weight does not change.",
                       "The sinkage below the salt water mark falls to nothing at RD 1.025."],
                 section="Section 2.3: Change of density"),
        ])

chapter(3, V1, 3, "Freeboard and reserve buoyancy",
        intro=["Freeboard is the height of the watertight deck above the waterline. The closed, watertight volume "
               "above the waterline is the ship's reserve buoyancy: the extra buoyancy she would find if she were "
               "pushed deeper, by a sea coming aboard or a compartment flooding.",
               "Load line rules fix a minimum freeboard for every ship, so that she always keeps enough reserve "
               "buoyancy to rise to the sea and enough height of deck to stay dry."],
        points=["Freeboard = moulded depth - draught.",
                "Reserve buoyancy is the watertight volume above the waterline.",
                "Loading a ship deeper uses up reserve buoyancy."],
        panels=[
            Lab("lab1", "Freeboard and reserve buoyancy of a box barge", "freeboard",
                controls=["d", "D"],
                text="Change the draught and the depth. The gold volume above water is the reserve buoyancy; the "
                     "teal volume below is what keeps her afloat now.",
                note="Reserve buoyancy in tonnes = L x B x freeboard x 1.025 for a box.",
                outcome="Define freeboard and reserve buoyancy and work them out for a box-shaped vessel.",
                look=["Reserve buoyancy and underwater volume always add up to the whole hull.",
                      "The percentage falls quickly as the barge is loaded deeper."],
                section="Section 3.1: Freeboard and reserve buoyancy"),
        ])

chapter(4, V1, 4, "Tonnes per centimetre immersion",
        intro=["When a small weight is loaded, the ship sinks until the extra layer of water she displaces "
               "weighs as much as the weight. A layer one centimetre thick over the waterplane area A holds "
               "A x 0.01 cubic metres, so it weighs A x 0.01 x density tonnes: this is the TPC.",
               "The TPC changes with draught because the waterplane grows as the ship sits deeper. Over a small "
               "change of draught it may be taken as constant, and then sinkage in centimetres is the weight "
               "loaded divided by the TPC."],
        points=["TPC = waterplane area x density / 100, in salt water A x 1.025 / 100.",
                "Bodily sinkage (cm) = weight loaded (t) / TPC.",
                "Use the TPC at the mean of the first and last draught for a large weight."],
        panels=[
            Lab("lab1", "TPC from the waterplane", "tpc",
                controls=["Lw", "Bw", "cw", "rd"],
                text="Change the waterplane's length, breadth and fullness. The TPC follows the waterplane area.",
                note='<span class="f">TPC = A x RD / 100</span>; a waterplane of 1920 m² gives 19.68 t per cm in salt water.',
                outcome="Work out the TPC of a ship from her waterplane area and the density of the water.",
                look=["Doubling the waterplane area doubles the TPC.",
                      "In fresh water the TPC is smaller by the ratio 1.000 / 1.025."],
                section="Section 4.1: TPC"),
            Anim("anim1", "Loading 700 t: the water creeps up the marks", "tpc_sink",
                 play=("w", 0, 700, 240),
                 play_words="lowers 700 t of cargo aboard a ship of TPC 19.68",
                 text="Press Play. Cargo goes aboard a ship whose TPC is 19.68 and the water rises up the draught "
                      "marks at the stem, one centimetre for every 19.68 t.",
                 note="Draught marks are 10 cm high with 10 cm between them; the foot of each numeral is the draught it reads. "
                      "The TPC is taken as constant over the 35.6 cm she sinks; over a change of draught large enough to "
                      "alter the waterplane, use the TPC at the mean of the first and last draughts.",
                 outcome="Work out the bodily sinkage caused by loading a weight, using the TPC.",
                 look=["Equal weights give equal sinkage: the waterline climbs steadily.",
                       "700 t sinks her about 35.6 cm, from 5.80 m to about 6.16 m."],
                 section="Section 4.2: Sinkage and rise"),
        ])

chapter(5, V1, 5, "Fresh water allowance",
        intro=["A ship loaded to her summer marks in a river port will rise as she reaches the sea. She may "
               "therefore load deeper than the summer line by the amount she will rise: the fresh water allowance "
               "(FWA). For a ship of summer displacement W and TPC in salt water, FWA = W / (4 x TPC) millimetres.",
               "In dock water of a density between fresh and salt, the allowance is in proportion: the dock water "
               "allowance is FWA x (1025 - dock water density) / 25, with the density in kilograms per cubic metre."],
        points=["FWA (mm) = displacement / (4 x TPC).",
                "Dock water allowance = FWA x (1025 - density) / 25.",
                "The F line of the load line mark stands FWA above the S line; TF stands FWA above T."],
        panels=[
            Lab("lab1", "The fresh water and dock water allowances", "fwa",
                controls=["disp", "tpc", "rd"],
                text="Set the summer displacement and TPC, then the density of the dock water.",
                note="For 15 000 t and TPC 25 the FWA is 150 mm; in dock water of RD 1.010 she may load 90 mm deeper. "
                     "The formula takes her sides as vertical between the S and F lines, with the same TPC all the way up.",
                outcome="Work out the fresh water allowance and the dock water allowance of a ship.",
                look=["The F line rises when the displacement grows or the TPC falls.",
                      "The dock water line moves to the F line as the density falls to 1.000."],
                section="Section 5.1: Fresh water allowance"),
            Lab("lab2", "The marks of the load line", "loadline",
                controls=["ds", "fwa"],
                text="Set the summer draught and the FWA. The winter and tropical lines (forward of the vertical line) stand one forty-eighth of the "
                     "summer draught below and above the summer line; the fresh water lines (aft of it) stand FWA above their "
                     "salt water lines.",
                note="Each line is measured to its upper edge; the disc's centre is level with the upper edge of the S line.",
                outcome="Find the draughts of the winter, tropical and fresh water load lines from the summer draught "
                        "and the FWA.",
                look=["A deeper summer draught spreads the W, S and T lines further apart.",
                      "F and TF move up together when the FWA is increased."],
                section="Section 5.2: The load line mark", level="OOW"),
            Anim("anim1", "Into fresh water: she sinks by her FWA", "fwa_sink",
                 play=("rd", 1.025, 1.000, 250),
                 play_words="moves the ship from salt water into fresh water",
                 text="Press Play. A ship floating at her summer line steams from the sea up a river; the water grows "
                      "less dense and she sinks until the water reaches her F line.",
                 note="Here FWA = 150 mm: at RD 1.010 she has sunk 90 mm, at 1.000 the whole 150 mm. The allowance "
                      "takes her sides as vertical between the S and F lines.",
                 outcome="Explain why a ship loaded to her marks in fresh water rises to her summer line at sea.",
                 look=["The sinkage grows in proportion to the fall in density.",
                       "At RD 1.000 the waterline stands on the F line."],
                 section="Section 5.3: Loading in a river port"),
        ])

chapter(6, V1, 6, "Coefficients of form",
        intro=["A ship's hull is not a box. Coefficients of form say how fully her shapes fill the boxes drawn "
               "round them: the block coefficient Cb compares the underwater volume with L x B x d, the waterplane "
               "coefficient Cw the waterplane area with L x B, and the midship coefficient Cm the midship section "
               "with B x d.",
               "A full-bodied tanker has a Cb near 0.85; a fine container ship nearer 0.60. The prismatic "
               "coefficient Cp = Cb / Cm describes how the volume is spread along the length."],
        points=["Underwater volume = L x B x d x Cb; displacement = volume x density.",
                "Waterplane area = L x B x Cw, midship area = B x d x Cm.",
                "Cp = Cb / Cm; Cb is always smaller than Cw and Cm."],
        panels=[
            Lab("lab1", "Block, waterplane and midship coefficients", "coefficients",
                controls=["cb", "cw", "cm"], verdict=True,
                text="Change the three coefficients of a ship 150 m x 24 m at a draught of 9 m and watch the "
                     "waterplane and the midship section fill their rectangles.",
                note="The bars show each coefficient as the share of its box that the hull fills.",
                outcome="Use the coefficients of form to work out a ship's volume, displacement and areas.",
                look=["A larger Cw gives a fuller, squarer waterplane.",
                      "A smaller Cm gives a larger bilge radius."],
                section="Section 6.1: Coefficients of form"),
        ])

chapter(7, V1, 7, "Simpson's rules",
        intro=["A waterplane's area cannot be worked out from a formula, but it can be measured: its half-breadths "
               "(half-ordinates) are read at equally spaced stations and combined by Simpson's first rule. "
               "The rule fits a parabola through each three ordinates, so it is exact for curves of the second degree.",
               "With an odd number of ordinates, multiply them by 1 4 2 4 ... 2 4 1, add the products and multiply "
               "by one third of the common interval. For the whole waterplane, double the half-area."],
        points=["Area = (h / 3) x (y0 + 4y1 + 2y2 + 4y3 + y4) for one side; double it for both sides.",
                "Simpson's first rule needs an even number of intervals.",
                "The trapezoidal rule joins the ordinates by straight lines and so underestimates a convex waterplane."],
        panels=[
            Lab("lab1", "Waterplane area by Simpson's first rule", "simpson",
                controls=["y0", "y1", "y2", "y3", "y4"], readouts=["sop", "A", "At"],
                text="Set the five half-ordinates of a waterplane 120 m long. The curve is Simpson's: two parabolas "
                     "through the ordinates.",
                note='<span class="f">A = 2 x (30 / 3) x (1y0 + 4y1 + 2y2 + 4y3 + 1y4)</span>: exact where the outline '
                     'through each three ordinates is a curve of the second or third degree; for any other outline an '
                     'estimate, the closer the more ordinates are taken.',
                outcome="Work out a waterplane area from its half-ordinates by Simpson's first rule.",
                look=["The middle ordinates count most: their multipliers are 4 and 2.",
                      "Simpson's area and the trapezoidal area agree when the ordinates lie on a straight line; where "
                      "the outline bulges out between them the trapezia fall short."],
                section="Section 7.1: Simpson's first rule"),
            Anim("anim1", "Simpson's multipliers at work", "simpson",
                 play=("upto", 0, 5, 250), readouts=["st", "sop"],
                 play_words="works the stations one by one, adding each product to the sum",
                 text="Press Play and follow the working station by station: each half-ordinate is multiplied by "
                      "its multiplier and added to the sum of products.",
                 note="When the sum is complete the area is 2 x (h / 3) x the sum of products: exact where the outline "
                      "through each three ordinates is a curve of the second or third degree; for any other outline an "
                      "estimate.",
                 outcome="Lay out a Simpson's rule calculation as a table of ordinates, multipliers and products.",
                 look=["The multipliers run 1, 4, 2, 4, 1.",
                       "The sum of products grows fastest at the stations multiplied by 4."],
                 section="Section 7.2: Laying out the working"),
        ])

chapter(8, V1, 8, "The centre of buoyancy",
        intro=["The centre of buoyancy B is the centre of the underwater volume. Its height above the keel, KB, "
               "depends on the shape of the hull below water: for a box it is half the draught, for a V-shaped "
               "section two thirds of the draught, because most of a V's volume lies near the waterline.",
               "A ship's form lies between the two. Morrish's approximation estimates it from the draught and the "
               "coefficients: KB = d x (5/6 - Cb / (3 Cw))."],
        points=["Box: KB = d / 2.",
                "V-section (triangular prism): KB = 2d / 3.",
                "Ship form (Morrish): KB = d x (5/6 - Cb / (3 Cw))."],
        panels=[
            Lab("lab1", "KB of a box, a V and a ship", "kb_forms",
                controls=["form", "d"],
                text="Choose the underwater form, then change the draught. For the box and the V, B is the centre of "
                     "the shaded area; for the ship form Morrish's formula places it from her Cb and Cw, since the full "
                     "midship section drawn is not the shape of her whole length.",
                note="With Cb 0.72 and Cw 0.82, Morrish puts B at 0.541 of the draught. His formula is an approximation "
                     "for ordinary ship forms, not the KB of any one hull: that comes from her hydrostatic table.",
                outcome="Find KB for box-shaped, triangular and ship-shaped underwater forms.",
                look=["The ratio KB / d does not change with draught for the box and the V.",
                      "The fuller the form near the waterline, the higher B lies."],
                section="Section 8.1: Centre of buoyancy"),
        ])

chapter(9, V1, 9, "Hydrostatic curves of a box barge",
        intro=["The metacentre M is the point about which a ship swings through small angles of heel. Its height "
               "above the keel is KM = KB + BM, where BM, the metacentric radius, is the second moment of the "
               "waterplane about the centreline divided by the underwater volume.",
               "For a box barge I = L B³ / 12 and V = L B d, so BM = B² / (12 d). As the draught rises KB grows "
               "and BM shrinks, so KM first falls, reaches its least value at d = B / √6, and then rises again."],
        points=["Box barge: KB = d / 2, BM = B² / (12 d), KM = KB + BM.",
                "KM is least at a draught of B / √6.",
                "Breadth matters most: BM grows with the square of the breadth."],
        panels=[
            Lab("lab1", "KB, BM and KM as the draught changes", "box_km",
                controls=["d", "B"],
                text="Move the draught and the breadth. The section shows K, B and M; the graph shows how each "
                     "height varies with draught, with the present draught marked.",
                note="At 20 m breadth and 5 m draught: KB 2.50 m, BM 6.67 m, KM 9.17 m. M found from BM = I / V is the "
                     "metacentre for small angles of heel only.",
                outcome="Work out KB, BM and KM of a box-shaped vessel at any draught and explain the shape of the "
                        "KM curve.",
                look=["M moves down as the barge is loaded from light, then up again past a draught of B / √6: "
                      "within the 10 m drawn while the breadth is under 24.5 m.",
                      "A wider barge has a much higher M at the same draught."],
                section="Section 9.2: The metacentric diagram"),
            Anim("anim1", "Drawing the KM curve", "box_km",
                 play=("d", 1, 10, 270), controls=["B"], readouts=["kb", "bm", "km"],
                 params={"progressive": True},
                 play_words="loads the barge from 1 m to 10 m draught, plotting the curves as it goes",
                 text="Press Play to load the barge from light to deep. The three curves are plotted as the draught "
                      "rises; the breadth may be changed between runs.",
                 note="KM is least where BM is falling exactly as fast as KB is rising. M is the metacentre for small "
                      "angles of heel only.",
                 outcome="Sketch the curves of KB, BM and KM against draught for a box barge.",
                 look=["KB is a straight line; BM a curve falling ever more slowly.",
                       "KM dips to its least value at B / √6 and rises again; above 24.5 m of breadth that draught lies "
                       "beyond the 10 m drawn, and KM is still falling at 10 m."],
                 section="Section 9.3: Plotting the curves"),
        ])

chapter(10, V1, 10, "Using the hydrostatic table",
         intro=["A ship's hydrostatic particulars are printed against draught: displacement, TPC, MCTC, the "
                "centre of flotation (LCF), and KM. Between two printed draughts each figure is read in proportion, "
                "by simple interpolation.",
                "Always read every figure at the same draught, and check that the result lies between the two rows "
                "read."],
         points=["Interpolate: value = upper row + (draught - upper draught) / 0.5 x (difference between rows).",
                 "TPC is the rate at which displacement grows: 100 x TPC tonnes per metre.",
                 "LCF moves aft as this ship's waterplane fills out aft."],
         panels=[
             Lab("lab1", "Reading across by interpolation", "hydro_table",
                 controls=["d"],
                 text="Move the draught. The band marks the two printed rows that bracket it, and every figure is "
                      "read in proportion between them.",
                 note="At 6.84 m: 68 % of the way from 6.50 m to 7.00 m. Reading in proportion takes each column as "
                      "straight between two rows: near enough here, though the displacement, MCTC and KM columns curve "
                      "a little.",
                 outcome="Read hydrostatic particulars from a table by interpolation.",
                 look=["The readouts change smoothly as the draught moves between two rows.",
                       "On a printed row the readouts are the printed figures."],
                 section="Section 10.1: The hydrostatic table"),
         ])

chapter(11, V1, 11, "Trim and the moment to change trim",
         intro=["Trim is the difference between the draughts aft and forward. Shifting a weight along the ship "
                "makes a trimming moment, weight x distance moved, and the ship trims about her centre of flotation "
                "F until the moment is balanced.",
                "The moment to change trim one centimetre, MCTC, converts the moment into a change of trim: change "
                "of trim (cm) = trimming moment / MCTC. The change is shared between the ends in proportion to their "
                "distances from F."],
         points=["Change of trim (cm) = w x d / MCTC.",
                 "Change aft = change of trim x LCF from aft / LBP; the rest is the change forward.",
                 "A shift alone changes trim but not displacement: the mean draught at F stays the same."],
         panels=[
             Lab("lab1", "Trim = trimming moment / MCTC", "trim_mctc",
                 controls=["w", "sh"],
                 text="Choose a weight and move it along the deck. The ship pivots about F (the teal dot).",
                 note="250 t moved 40 m aft: 10 000 t m, 55.6 cm by the stern, 26.6 cm of it aft. MCTC and the LCF "
                      "are those of her 8.00 m draught: the working holds while the trim leaves her waterplane much as it "
                      "was.",
                 outcome="Work out the change of trim and the new end draughts when a weight is shifted "
                         "longitudinally.",
                 look=["A shift aft puts the stern down and lifts the bow.",
                       "The two end changes add up to the change of trim."],
                 section="Section 11.1: MCTC"),
             Anim("anim1", "Shifting a weight aft", "trim_mctc",
                  play=("sh", 0, 70, 240), controls=["w"],
                  play_words="moves the weight 70 m aft along the deck",
                  text="Press Play: the weight travels aft and the ship trims steadily by the stern.",
                  note="The trim grows in proportion to the distance moved, MCTC and the LCF staying those of her "
                       "8.00 m draught: the working holds while the trim leaves her waterplane much as it was.",
                  outcome="Describe how trim develops as a weight is moved along a ship.",
                  look=["The ship turns about F, which stays at the waterline.",
                        "The stern goes down by less than the bow rises, because F is aft of midships."],
                  section="Section 11.2: Shifting weights"),
         ])

chapter(12, V1, 12, "Final draughts after loading",
         intro=["Loading a weight does two things at once. The ship sinks bodily by w / TPC, as if the weight "
                "were placed over F, and she trims by w x its distance from F / MCTC.",
                "The final draughts are the first draughts plus the bodily sinkage plus each end's share of the "
                "change of trim."],
         points=["Bodily sinkage (cm) = w / TPC.",
                 "Change of trim (cm) = w x distance from F / MCTC.",
                 "Forward share = change of trim x (LBP - LCF) / LBP; aft share = change x LCF / LBP."],
         panels=[
             Lab("lab1", "Bodily sinkage and change of trim together", "final_draughts",
                 controls=["w", "x"],
                 text="Load cargo and choose where it is stowed. Stowed over F, it only sinks the ship; forward of F "
                      "it also trims her by the head.",
                 note="600 t at 100 m from aft: sinkage 26.7 cm, trim 103.8 cm by the head. TPC, MCTC and the LCF are "
                      "taken as those of the first draught; for a large weight read them at the mean of the first and "
                      "last draughts.",
                 outcome="Work out the final draughts forward and aft after loading a weight.",
                 look=["With the cargo at 68 m from aft the trim does not change.",
                       "The final trim is the first trim of 60 cm by the stern less a change by the head, or plus a "
                       "change by the stern."],
                 section="Section 12.1: Final draughts"),
         ])

chapter(13, V1, 13, "Trim from the LCB and the LCG",
         intro=["A ship floats at rest when her centre of gravity G and her centre of buoyancy B lie in the same "
                "vertical line. The hydrostatic table gives the LCB for even keel; if the LCG found by moments is "
                "not at the same place, the ship must trim until B moves under G.",
                "The trimming moment is displacement x the horizontal separation of B and G, and the trim is that "
                "moment divided by MCTC. The trim is shared between the ends about F as before."],
         points=["Trim (cm) = displacement x (LCB - LCG) / MCTC.",
                 "LCG aft of LCB trims her by the stern; forward of it, by the head.",
                 "Draught aft = draught at F + trim x LCF / LBP; forward = draught at F - trim x (LBP - LCF) / LBP."],
         panels=[
             Lab("lab1", "Trim = displacement x BG / MCTC", "trim_lcb",
                 controls=["lcg"], verdict=True,
                 text="Move G along the ship. B is fixed at 68.71 m from aft; the separation of the two makes the trim, "
                      "shared between the ends about F, 66.0 m from aft, where she keeps her 10.00 m draught.",
                 note="LCG 67.62 m: BG 1.09 m, trim 88.0 cm by the stern. The LCB is her even-keel one: the working "
                      "holds while the trim leaves her waterplane much as it was.",
                 outcome="Work out the trim and end draughts from the displacement, LCB, LCG and MCTC.",
                 look=["With G over B the ship floats on an even keel.",
                       "One metre of separation trims this ship about 81 cm."],
                 section="Section 13.1: Trim by the LCB and LCG", level="Chief Mate"),
         ])
