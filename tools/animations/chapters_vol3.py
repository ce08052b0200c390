"""Volume III, damage, strength and the ship at sea: chapters 29 to 40."""

from panels import Anim, Lab, Volume

VOLUME = Volume()
chapter = VOLUME.chapter
CHAPTERS = VOLUME.chapters

V3 = "vol3"
CM = "Chief Mate"

chapter(29, V3, 1, "Dry docking",
        intro=["A ship enters dry dock trimmed a little by the stern, so that she lands first on the aftermost keel "
               "block. As the dock is pumped out she pivots on that block; the block takes part of her weight, an "
               "upthrust P, and the trim comes off. While she pivots, P = MCTC x trim removed / l, where l is the "
               "distance of the block from the centre of flotation.",
               "When the whole trim has come off she sits on the blocks all along her length: the critical instant. "
               "From then on P grows by the TPC for every centimetre the water falls. The upthrust reduces her GM, "
               "by P x KM / W, and she must still have positive GM at the critical instant or she will fall over "
               "before the side shores can be set up."],
        points=["While pivoting: P = MCTC x t / l.",
                "Virtual loss of GM = P x KM / W (or, worked the other way, G rises by P x KG / (W - P)).",
                "The GM at the critical instant must stay positive; a smaller trim on entry keeps P small."],
        panels=[
            Anim("anim1", "Coming onto the blocks: the upthrust grows as the water falls", "dock_trim",
                 play=("p", 0, 1, 300),
                 play_words="pumps the dock out until she sits on the blocks all along",
                 text="Press Play. The dock is pumped out, the ship pivots on the after block and the trim comes "
                      "off. The red arrow is the upthrust of the block.",
                 note="At the critical instant P = 200 x 120 / 68 = 352.9 t.",
                 outcome="Explain how the upthrust on the after keel block grows as a trimmed ship takes the blocks, "
                         "and work it out from MCTC.",
                 look=["P grows in proportion to the trim removed.",
                       "The water over the after block falls by the bodily rise and by the after share of the trim."],
                 section="Section 1.2: Taking the blocks", level=CM),
            Anim("anim2", "Loss of GM as she takes the blocks", "dock_gm",
                 play=("p", 0, 1, 300),
                 play_words="pumps the dock out through the critical instant and on by a further 30 cm",
                 text="Press Play. The upthrust P acts up through the keel, which is the same as a loss of GM of "
                      "P x KM / W. After the critical instant P grows faster, by the TPC for each centimetre of fall.",
                 note="At the critical instant the GM is 1.20 - 352.9 x 8.40 / 12 000 = 0.953 m, with KM taken as "
                      "unchanged as she rises.",
                 outcome="Work out the virtual loss of GM during docking and explain why it matters at the critical "
                         "instant.",
                 look=["The effective GM falls steadily as P grows.",
                       "After the critical instant the loss grows faster."],
                 section="Section 1.3: Stability in dock", level=CM),
            Lab("lab1", "Upthrust and GM at the critical instant", "dock_crit",
                controls=["trim", "l", "mctc"],
                text="Change the trim she enters with, the distance of the after block from F, and MCTC.",
                note="Halving the trim halves P and the loss of GM.",
                outcome="Work out the upthrust and the GM at the critical instant of dry docking.",
                look=["P is proportional to the trim.",
                      "A block further from F gives a smaller P for the same trim."],
                section="Section 1.4: The critical instant", level=CM),
        ])

chapter(30, V3, 2, "Bilging an amidships compartment",
        intro=["When a compartment is holed below the waterline the sea runs in until the water inside is level "
               "with the sea outside. The compartment no longer gives buoyancy: this is the lost buoyancy method. "
               "The ship must sink until the intact part of her waterplane makes good the buoyancy lost.",
               "For a box-shaped vessel the sinkage is the lost volume divided by the intact waterplane area: "
               "μ l B d / (L B - μ l B). KB rises with the new draught, but BM falls, because the bilged "
               "compartment's waterplane no longer counts."],
        points=["Sinkage = lost buoyancy / intact waterplane area.",
                "Permeability μ is the share of the space the sea can fill.",
                "New BM = intact waterplane's second moment / the unchanged volume of displacement."],
        panels=[
            Lab("lab1", "Bilging sinkage and the GM that follows", "bilge_mid",
                controls=["l", "mu", "d"], readouts=["s", "d2", "gm0", "gm1"],
                text="Change the compartment's length, its permeability and the draught before the damage.",
                note="18 m at μ 0.85 and 6 m draught: sinkage 91.8 / 104.7 = 0.877 m; GM from 1.500 m to 1.365 m.",
                outcome="Work out the sinkage and the new GM of a box-shaped vessel bilged amidships.",
                look=["The sinkage grows faster than the compartment's length.",
                      "GM falls where the BM lost with the waterplane outweighs the rise of KB; a long compartment bilged "
                       "at a deep draught can raise GM instead."],
                section="Section 2.1: Bilging amidships", level=CM),
            Anim("anim1", "The sea floods in", "bilge_mid",
                 play=("f", 0, 1, 300), readouts=["win", "dn"], params=dict(kv=10, keel=199),
                 play_words="lets the sea into the holed compartment until it is level with the sea outside",
                 text="Press Play. The sea runs into the holed compartment; the barge sinks as the water's weight "
                      "grows, until the water inside stands level with the sea.",
                 note="Worked as added weight or as lost buoyancy, the final draught is the same: 6.877 m.",
                 outcome="Describe how a holed compartment floods and why the ship settles where the inside water "
                         "meets the sea level.",
                 look=["The water inside rises faster than the barge sinks.",
                       "Flooding stops when the two levels meet."],
                 section="Section 2.2: Flooding", level=CM),
        ])

chapter(31, V3, 3, "Bilging an end compartment",
        intro=["A compartment bilged at one end makes the ship sink and trim. The lost buoyancy is regained by a "
               "layer over the intact waterplane, whose centre F1 lies away from the damage, so the buoyancy moves "
               "towards the undamaged end and the ship trims towards the damaged one.",
               "The trimming moment is the lost buoyancy times its distance from the new centre of flotation, and "
               "the trim is that moment divided by the new MCTC, worked with the intact waterplane's second moment."],
        points=["Sinkage = lost buoyancy / intact waterplane area.",
                "Trim = lost buoyancy x distance from F1 / new MCTC.",
                "The ends share the trim about F1, which has moved away from the damage."],
        panels=[
            Lab("lab1", "Bilging forward: sinkage and trim", "bilge_end",
                controls=["l", "mu"],
                text="Change the length and permeability of the bilged fore end compartment.",
                note="The trim is large because the lost buoyancy acts far from F1. Trim by MCTC is a small-trim method: "
                     "it holds while the deck forward stays out of the water, as it does here.",
                outcome="Work out the sinkage, trim and end draughts of a box-shaped vessel bilged at one end.",
                look=["F1 moves aft as the compartment grows.",
                      "The draught forward rises much more than the draught aft falls."],
                section="Section 3.1: Bilging an end compartment", level=CM),
        ])

chapter(32, V3, 4, "Bilging a side compartment",
        intro=["A bilged wing compartment removes waterplane and buoyancy from one side. The intact waterplane's "
               "centre moves to the other side, B moves away from the damage, and the ship lists towards the "
               "damaged side until B is under G again.",
               "The list is found from the shift of B, the lost volume times its distance from the intact "
               "waterplane's centre over the volume, and the GM worked about the intact waterplane's own centre "
               "line."],
        points=["The ship lists towards the bilged side.",
                "Shift of B = lost volume x (its distance from the intact centre of flotation) / volume.",
                "tan list = shift of B / GM after bilging."],
        panels=[
            Lab("lab1", "Asymmetric flooding: list towards the damage", "bilge_side", verdict=True,
                controls=["l", "b", "mu"],
                text="Change the length, breadth and permeability of the bilged starboard wing compartment.",
                note="20 m x 4 m at μ 0.95: sinkage 0.265 m, GM 1.263 m, list 13.7 degrees, inside the 15 degrees "
                     "the small-angle formula is good for; a wider compartment lists her past them.",
                outcome="Work out the list of a box-shaped vessel with a bilged side compartment.",
                look=["A wider wing compartment lists her much further.",
                      "The sea inside stays level with the sea outside as she lists."],
                section="Section 4.1: Bilging a side compartment", level=CM),
        ])

chapter(33, V3, 5, "Grain",
        intro=["Grain settles and can shift in a seaway. The rules assume that the surface of grain in a partly "
               "filled compartment shifts to an angle of 25 degrees (15 degrees in a filled one), and the "
               "volumetric heeling moment of that shift, divided by the stowage factor, gives the heeling moment.",
               "The heeling arm is the heeling moment over the displacement at 0 degrees, falling to 0.8 of that at "
               "40 degrees. The angle where it meets the GZ curve must not exceed 12 degrees, and the residual area "
               "between the curves must be at least 0.075 metre radians."],
        points=["Heeling moment = volumetric heeling moment / stowage factor.",
                "Heeling arm at 0° = heeling moment / displacement; at 40° it is 0.8 of that.",
                "Heel at most 12°, residual area at least 0.075 m rad, GM at least 0.30 m."],
        panels=[
            Anim("anim1", "The grain shifts", "grain_shift",
                 play=("al", 0, 25, 300),
                 play_words="lets the grain surface shift from level to 25 degrees",
                 text="Press Play. The grain surface in a partly filled hold shifts to the assumed 25 degrees; the "
                      "heeling arm grows and the ship heels to where it meets her GZ curve.",
                 note="A 14 m surface in a hold 30 m long: 30 x 14³ x tan 25° / 12 = 3199 m⁴, 2461 t m at SF 1.30.",
                 outcome="Explain how a shift of grain heels a ship, and find the heel from the heeling arm and the "
                         "GZ curve.",
                 look=["The heeling moment grows with the tangent of the surface angle.",
                       "The heel settles where the red line crosses the curve."],
                 section="Section 5.1: Grain shift", level=CM),
            Lab("lab1", "Heeling arm against the GZ curve", "grain_arm",
                controls=["sf", "b", "kg"], verdict=True,
                text="Change the stowage factor, the breadth of the grain surface and the ship's KG, and check the "
                     "grain criteria.",
                note="The breadth of the grain surface counts as its cube: a centre line division, each half half as "
                     "broad, cuts the heeling moment to a quarter.",
                outcome="Work out the grain heeling arm, the angle of heel and the residual area, and check them "
                        "against the grain criteria.",
                look=["A heavier grain (smaller SF) gives a larger heeling moment.",
                      "A higher KG lowers the curve and raises the heel."],
                section="Section 5.2: The grain criteria", level=CM),
        ])

chapter(34, V3, 6, "Wind heeling and the weather criterion",
        intro=["A steady beam wind heels a ship by a lever lw1 = P A Z / W, with P the wind pressure "
               "(0.0514 t/m²), A the side area above water and Z its height above half the draught. She heels to "
               "the angle where lw1 meets the GZ curve.",
               "The weather criterion then supposes that she rolls back to windward and is struck by a gust, 1.5 "
               "times the steady lever. The energy the gust puts in, area a, must be no more than the energy her GZ "
               "curve can absorb beyond, area b, up to 50 degrees, or to where GZ falls back below lw2 or to the "
               "flooding angle if either comes first (no flooding angle is given for this ship)."],
        points=["lw1 = P A Z / W; the gust lever lw2 = 1.5 lw1.",
                "The steady heel, where lw1 meets GZ, must not exceed 16 degrees.",
                "Area b must be at least area a."],
        panels=[
            Lab("lab1", "Wind heel with areas a and b", "weather",
                controls=["A", "Z", "roll", "kg"], verdict=True,
                text="Change the windage, its lever, the roll back to windward and KG. Area a (red) is what the gust "
                     "puts in; area b (teal) is what her stability has left to absorb it.",
                note="2200 m² at 9 m in 12 000 t: lw1 = 0.0514 x 2200 x 9 / 12 000 = 0.085 m. The gust and the roll "
                     "back were fitted to ships rolling in under 20 s: this one, 140 m x 18 m at 6.50 m, rolls in "
                     "2 x 0.3765 x 18 / √GM, past 20 s at a KG above 7.74 m.",
                outcome="Work out the wind heeling lever and the steady heel, and check the areas a and b of the "
                        "weather criterion.",
                look=["A larger windage raises both wind levers.",
                      "A higher KG shrinks area b and grows area a."],
                section="Section 6.1: The weather criterion", level=CM),
            Anim("anim1", "A gust while rolled to windward", "gust",
                 play=("p", 0, 1, 300),
                 play_words="rolls the ship back to windward, then lets the gust strike",
                 text="Press Play. Heeled by the steady wind she rolls back to windward; then the gust strikes and "
                      "she rolls to leeward until her GZ curve has absorbed the gust's energy.",
                 note="She stops where the area under lw2 less GZ, from the roll back, comes back to zero.",
                 outcome="Describe the motion the weather criterion supposes and why area b must exceed area a.",
                 look=["The red dot moves along the GZ curve as she rolls.",
                       "She rolls well past the steady heel before stopping."],
                 section="Section 6.2: The gust", level=CM),
        ])

chapter(35, V3, 7, "Rolling",
        intro=["A ship's natural rolling period depends on her GM and her breadth: T = 2 C B / √GM, with C worked "
               "from her breadth, draught and length. A large GM gives a short, violent roll (a stiff ship); a small "
               "GM a long, easy roll (a tender ship).",
               "If the period of the waves she meets is close to her own rolling period, each wave adds to the "
               "roll: synchronous rolling. Change course or speed to change the period of encounter."],
        points=["T = 2 C B / √GM, C = 0.373 + 0.023 B / d - 0.043 L / 100, fitted to ships with B / d under 3.5.",
                "Halving GM lengthens the period by √2.",
                "Avoid a period of encounter close to the rolling period."],
        panels=[
            Lab("lab1", "The rolling period", "roll_period", verdict=True,
                controls=["gm", "B", "d"],
                text="Change GM, breadth and draught, and watch the free roll's period change.",
                note="GM 1.00 m, B 24 m, d 9 m: C 0.3698 and T = 2 x 0.3698 x 24 / √1.00 = 17.8 s. C was fitted to "
                     "ships with B / d under 3.5: a broader, shallower ship is past it.",
                outcome="Work out a ship's natural rolling period and say how GM affects it.",
                look=["A smaller GM gives a longer period.",
                      "A broader ship rolls more slowly at the same GM."],
                section="Section 7.1: The rolling period", level=CM),
            Anim("anim1", "A stiff ship and a tender ship", "two_ships",
                 play=("t", 0, 40, 333),
                 play_words="runs 40 seconds of the two ships' roll at four times life speed",
                 text="Press Play. Two ships of the same size roll side by side, one with a large GM, one with a "
                      "small one.",
                 note="GM 2.00 m: 12.6 s. GM 0.30 m: 32.4 s.",
                 outcome="Tell a stiff ship from a tender one by her roll.",
                 look=["The stiff ship rolls about two and a half times for each roll of the tender one.",
                       "The tender ship lingers at the end of each roll."],
                 section="Section 7.2: Stiff and tender ships", level=CM),
        ])

chapter(36, V3, 8, "Shear force and bending moment",
        intro=["Along a ship the weight and the buoyancy are not spread alike. The difference at each point is the "
               "load; added up from one end it gives the shear force, and the shear force added up gives the "
               "bending moment.",
               "Where the buoyancy exceeds the weight amidships the ship hogs; where the weight exceeds it "
               "amidships she sags. The shear force is greatest where the load changes sign, and the bending moment "
               "is greatest where the shear force is zero."],
        points=["Shear force = sum of (buoyancy - weight) from one end.",
                "Bending moment = sum of the shear force from one end.",
                "The bending moment peaks where the shear force crosses zero."],
        panels=[
            Lab("lab1", "Shear force and bending moment along a barge", "sfbm",
                controls=["c1", "c2", "c3", "c4", "c5"],
                text="Load the five holds. The top strip shows weight (gold) and buoyancy (teal); below are the "
                     "shear force and the bending moment.",
                note="800, 1200, 1200, 1200, 800 t: shear force 240 t at the end holds' bulkheads, 6000 t m sagging "
                     "amidships. With G outside the middle third of her length one end lifts clear, and the "
                     "buoyancy is a triangle.",
                outcome="Draw the curves of load, shear force and bending moment for a box barge, and find their "
                        "greatest values.",
                look=["Heavy middle holds make her sag; heavy end holds make her hog.",
                      "The bending moment is greatest where the shear force crosses zero."],
                section="Section 8.1: Shear force and bending moment", level=CM),
            Anim("anim1", "A moving load: the bending moment follows", "sfbm_moving",
                 play=("xb", 5, 95, 300),
                 play_words="moves a 400 t block from the stern to the bow",
                 text="Press Play. A 400 t block travels along the barge; the buoyancy trims under it and the shear "
                      "force and bending moment change shape.",
                 note="The buoyancy is always a straight line with its centre under G.",
                 outcome="Describe how the shear force and bending moment change as a weight moves along a ship.",
                 look=["With the block amidships she sags most; near either end she hogs almost as much, and in "
                        "between the bending moment passes through its least.",
                       "The shear force jumps across the block's length."],
                 section="Section 8.2: Moving weights", level=CM),
        ])

chapter(37, V3, 9, "Hogging and sagging in waves",
         intro=["In still water an evenly loaded barge has no bending moment. In waves the buoyancy follows the "
                "wave profile: with a crest amidships the middle is held up and the ends drop (hogging); with "
                "crests at the ends and a trough amidships, the middle sags.",
                "For a wave as long as the barge, the bending moment amidships is ρ B a L² / (2π²), with a the "
                "wave's half-height: it grows with the wave height and with the square of the length."],
         points=["Crest amidships: hogging. Trough amidships: sagging.",
                 "The wave bending moment grows in proportion to the wave height.",
                 "The barge heaves and trims so that buoyancy and weight still balance."],
         panels=[
             Anim("anim1", "A barge on a wave: hogging and sagging", "wave_pass",
                  play=("c", 0, 100, 300), controls=["H"],
                  play_words="runs the wave crest from the stern to the bow",
                  text="Press Play. A wave as long as the barge passes along her; the bending moment amidships "
                       "swings from sagging to hogging and back.",
                  note="Crest amidships at 4 m height: 15 578 t m hogging.",
                  outcome="Explain why a ship hogs on a crest and sags in a trough, and how the bending moment "
                          "changes as a wave passes.",
                  look=["The bending moment amidships changes sign as the crest passes.",
                        "The greatest hogging comes with the crest amidships."],
                  section="Section 9.1: A ship among waves", level=CM),
             Lab("lab1", "Wave height and the bending moment", "wave_bm",
                 controls=["H", "c"],
                 text="Choose the wave's height and whether its crest is amidships or at the ends.",
                 note="Bending moment amidships = 1.025 x 15 x a x 100² / (2π²) = 7789 t m per metre of a.",
                 outcome="Work out the bending moment of a box barge on a wave of her own length.",
                 look=["Doubling the wave height doubles the bending moment.",
                       "Crest amidships and crests at the ends give equal moments of opposite sign."],
                 section="Section 9.2: Wave bending moments", level=CM),
         ])

chapter(38, V3, 10, "Squat",
         intro=["A ship moving in shallow water draws the water down round her hull and settles deeper: she squats. "
                "Squat grows with the square of the speed and is about twice as large in a confined channel as in "
                "open shallow water.",
                "A simple estimate, good enough for passage planning, is squat = Cb x V² / 100 metres in open water "
                "and Cb x V² / 50 in a confined channel, with V in knots. Full-bodied ships squat by the head, fine "
                "ones by the stern."],
         points=["Open water: squat = Cb x V² / 100; confined: Cb x V² / 50.",
                 "Halving the speed quarters the squat.",
                 "Under-keel clearance = depth - draught - squat."],
         panels=[
             Lab("lab1", "Squat grows with the square of the speed", "squat", verdict=True,
                 controls=["cb", "V", "chan", "T", "h"], readouts=["sq", "ukc"],
                 text="Change the block coefficient, the speed, the water, the draught and the depth.",
                 note="Cb 0.75 at 10 knots: 0.75 m in open water, 1.50 m in a confined channel.",
                 outcome="Estimate a ship's squat and her under-keel clearance in shallow water.",
                 look=["Squat grows four times when the speed doubles.",
                       "In a confined channel the squat is doubled."],
                 section="Section 10.1: Squat", level="OOW"),
             Anim("anim1", "Speeding up in shallow water", "squat", verdict=True,
                  play=("V", 0, 14, 300), controls=["cb", "chan"], readouts=["Vv", "sq", "ukc"],
                  play_words="speeds the ship up from rest to 14 knots",
                  text="Press Play. The ship speeds up in 12.5 m of water and settles deeper as she goes.",
                  note="At 14 knots with Cb 0.75 she squats 1.47 m in open water.",
                  outcome="Describe how squat builds up as a ship gathers speed in shallow water.",
                  look=["The squat grows slowly at first and fast at high speed.",
                        "A full-bodied ship goes down by the head."],
                  section="Section 10.2: Speed in shallow water"),
         ])

chapter(39, V3, 11, "Blockage and squat in a canal",
         intro=["In a canal the water a ship displaces must get past her through the gap between her hull and the "
                "banks and bottom. The smaller that gap, the faster the water runs past and the lower the pressure "
                "round the hull, and the more she squats.",
                "The blockage factor S, the ship's midship section over the canal's section, measures how confined "
                "she is. A fuller form of the squat estimate for a confined channel is Cb x S⁰·⁸¹ x V²·⁰⁸ / 20."],
         points=["S = ship's midship area / canal section area.",
                 "Squat in a channel = Cb x S⁰·⁸¹ x V²·⁰⁸ / 20.",
                 "Halve the blockage factor and the squat falls to about 0.57 of itself: a wider or deeper canal pays."],
         panels=[
             Lab("lab1", "Blockage and squat in a canal", "blockage", verdict=True,
                 controls=["Wc", "h", "V"],
                 text="Change the canal's breadth and depth and the ship's speed.",
                 note="120 m x 13 m canal at 8 knots: S 0.226, squat 0.91 m.",
                 outcome="Work out the blockage factor of a ship in a canal and estimate her squat.",
                 look=["A narrower canal raises S and the squat.",
                       "Speed still matters most: the squat grows a little faster than its square."],
                 section="Section 11.1: Blockage", level=CM),
         ])

chapter(40, V3, 12, "Heel when turning and water on deck",
         intro=["A ship turning at speed heels outward. The centrifugal force W v² / (g R) acts at G, and the "
                "water's lateral resistance acts at about half the draught, taken at B: the couple between them, "
                "with the lever BG, heels her until her righting moment balances it, so "
                "tan θ = v² x BG / (g x R x GM).",
                "Water trapped on an open vehicle deck is far more dangerous. Its weight is small, but its free "
                "surface extends over the whole deck, and the free surface moment, l b³ / 12 x density, does not "
                "depend on how deep the water is, for as long as the water spans the deck from side to side."],
         points=["tan heel = v² BG / (g R GM), with v in metres per second.",
                 "Reduce speed before a hard turn; a tender ship heels most.",
                 "A few centimetres of water over a whole deck can destroy the GM."],
         panels=[
             Lab("lab1", "Heel when turning", "turning", verdict=True,
                 controls=["V", "R", "gm"], readouts=["F", "hm", "th"],
                 text="Change the speed, the radius of the turn and GM.",
                 note="18 knots (9.26 m/s) on a 600 m radius with GM 0.60 m: tan θ = 85.7 x 5 / (9.81 x 600 x 0.6) = "
                      "0.121, 6.9 degrees. Where the resistance acts on a heeled hull is hard to say: the lever is "
                      "taken to hold to 15 degrees of heel.",
                 outcome="Work out the angle of heel of a ship turning at speed.",
                 look=["Doubling the speed quadruples the tangent of the heel.",
                       "A tighter turn or a smaller GM heels her further."],
                 section="Section 12.1: Heel when turning", level=CM),
             Anim("anim1", "Turning at speed: she heels outward", "turning", verdict=True,
                  play=("V", 0, 22, 300), controls=["R", "gm"], readouts=["Vv", "th"],
                  play_words="brings the ship's speed in the turn up from rest to 22 knots",
                  text="Press Play. The ship holds her turn while her speed rises, and heels further outward.",
                  note="The tangent of the heel grows with the square of the speed.",
                  outcome="Describe how a ship's heel in a turn grows with speed.",
                  look=["The heel is small at low speed and grows quickly.",
                        "She heels away from the centre of the turn."],
                  section="Section 12.2: Turning at speed"),
             Lab("lab2", "Water trapped on a vehicle deck", "deck_water",
                 controls=["h", "n"],
                 text="Change the depth of water on the deck and how the deck is divided.",
                 note="100 x 18³ / 12 x 1.025 = 49 815 t m on an open deck: with 15 cm of water, a virtual rise of more "
                      "than 6 m. l b³ / 12 holds while the water spans the deck: 15 cm across 18 m does so only to "
                      "atan(2 x 0.15 / 18) = 1.0° of heel, and then runs to the low side.",
                 outcome="Explain why water on an open vehicle deck destroys a ship's stability, and how dividing "
                         "the deck helps.",
                 look=["The free surface moment does not change with the depth of water, for as long as the water spans "
                       "the deck from side to side.",
                       "Dividing the deck in two cuts the free surface moment to a quarter."],
                 section="Section 12.3: Water on deck", level=CM),
         ])
