"""Volume II, transverse stability: chapters 14 to 28."""

from panels import Anim, Lab, Volume

VOLUME = Volume()
chapter = VOLUME.chapter
CHAPTERS = VOLUME.chapters

V2 = "vol2"
CM = "Chief Mate"

chapter(14, V2, 1, "The centre of gravity",
        intro=["Every weight aboard has its own centre of gravity. The ship's centre of gravity G is found by "
               "taking moments about the keel: multiply each weight by the height of its centre (its Kg), add the "
               "moments, and divide by the total weight. The result is the ship's KG.",
               "Loading low brings G down; loading high, or lifting a weight within the ship, raises it. "
               "A weight moved a distance d inside a ship of displacement W moves G by w x d / W, parallel to the "
               "weight's movement."],
        points=["KG = sum of (weight x Kg) / sum of weights.",
                "Moving a weight aboard moves G parallel to it by w x d / W.",
                "Loading a weight moves G towards it; discharging moves G away from it."],
        panels=[
            Lab("lab1", "KG by moments about the keel", "kg_moments",
                controls=["cargo", "kgc", "deck"],
                text="Load the hold and the deck. Each weight's moment about the keel is added, and G (red) "
                     "is where the sum of moments puts it.",
                note="With 5000 t at 4.0 m and 600 t on deck: (30 000 + 20 000 + 9300) / 9600 = 6.18 m.",
                outcome="Work out a ship's KG by taking moments about the keel.",
                look=["Cargo stowed low pulls G down; deck cargo pushes it up.",
                      "A heavy weight moves G further than a light one at the same height."],
                section="Section 1.2: Moments about the keel"),
            Anim("anim1", "Lifting a weight: G rises towards it", "g_rise",
                 play=("h", 1.5, 13, 240),
                 play_words="hoists 300 t from the tank top to just under the upper deck",
                 text="Press Play: 300 t is lifted from the tank top to just under the upper deck of a ship of 10 000 t, and "
                      "G rises in step with it.",
                 note="Lifted 11.5 m, the 300 t raises G by 300 x 11.5 / 10 000 = 0.345 m.",
                 outcome="Explain how lifting a weight within a ship raises her centre of gravity.",
                 look=["G rises steadily as the weight rises: GG1 = w x d / W.",
                       "The rise of G is small, but it is taken straight off GM."],
                 section="Section 1.3: Shifting weights vertically"),
        ])

chapter(15, V2, 2, "Shifting weights and suspended weights",
        intro=["When a weight already aboard is moved, G moves in the same direction, parallel to the weight's "
               "path, by GG1 = w x d / W. The vertical and transverse parts may be worked separately.",
               "A weight hanging from a derrick or crane acts at the point of suspension, not where the weight "
               "itself is. The moment it is lifted clear, its weight is transferred to the derrick head, high up, "
               "and G rises at once."],
        points=["GG1 = w x d / W, parallel to the shift.",
                "A suspended weight acts at its point of suspension.",
                "Swinging a hanging weight outboard shifts G across by w x outreach / W."],
        panels=[
            Lab("lab1", "G moves parallel to the shift", "g_shift",
                controls=["w", "dz", "dy"],
                text="Move a weight up and across. G moves along a line parallel to the weight's movement, by "
                     "w / W of the distance.",
                note="200 t moved 6 m up and 10 m across in a ship of 8000 t: G moves 0.150 m up and 0.250 m across.",
                outcome="Find the movement of G when a weight is shifted vertically and transversely.",
                look=["G's path is parallel to the weight's path.",
                      "Doubling the weight doubles G's movement."],
                section="Section 2.1: Shifting weights"),
            Anim("anim1", "A suspended weight acts at the derrick head", "suspended",
                 play=("p", 0, 1, 300),
                 play_words="lifts a 60 t load from the hold, hoists it and swings it outboard",
                 text="Press Play. The load rests in the hold, is lifted clear, hoisted and swung outboard. Watch G "
                      "jump the moment the load leaves the tank top, not as it rises.",
                 note="Lifted clear, 60 t acts at the head 22 m up: G rises 60 x 20 / 9000 = 0.133 m at once. Swung 14 m "
                      "out, tan list = 60 x 14 / (9000 x 0.967): 5.5 degrees, well inside the 15 degrees this "
                      "small-angle formula holds to.",
                 outcome="Explain why a suspended weight acts at its point of suspension, and what that does to G and "
                         "the list.",
                 look=["KG does not change while the load rises: it changed when it was lifted clear.",
                       "The list grows as the load swings outboard."],
                 section="Section 2.3: Suspended weights", level=CM),
        ])

chapter(16, V2, 3, "The metacentre and initial stability",
        intro=["When a ship is heeled through a small angle, a wedge of buoyancy comes out of the water on the "
               "high side and one goes in on the low side, so the centre of buoyancy moves out to the low side. "
               "For small angles B moves on an arc whose centre is the metacentre M.",
               "The weight acts down through G and the buoyancy up through the new B. If G is below M, the two "
               "forces make a couple that rights the ship: she is stable. With G at M there is no couple; with "
               "G above M the couple heels her further. The lever of the couple is GZ."],
        points=["GM = KM - KG: positive is stable, zero neutral, negative unstable.",
                "At small angles GZ = GM sin θ and the righting moment is W x GZ.",
                "M is the centre of the arc on which B moves, at small angles."],
        panels=[
            Anim("anim1", "Heeling through small angles: B moves, M stays put", "small_heel",
                 play=("th", 0, 15, 300), back=True, readouts=["thv", "gzs", "gz", "rm"],
                 play_words="heels the ship to 15 degrees and back",
                 text="Press Play. The ship heels to 15 degrees and back. B (teal) moves out along its arc; the "
                      "buoyancy acts up through B1, on a line that passes through M at small angles, and GZ is "
                      "the lever between that line and G.",
                 note="This box of 11 070 t is wall-sided up to her deck edge, at 24 degrees, so her GZ is "
                      "sin θ (GM + BM tan² θ / 2); GM sin θ is the small-angle part, short by 0.042 m at 15 degrees.",
                 outcome="Describe how B moves when a ship heels and how the righting couple is formed.",
                 look=["B swings out to the low side; M stays on the centreline.",
                       "At small angles GZ and GM sin θ are almost the same."],
                 section="Section 3.1: The metacentre"),
            Lab("lab1", "Stable, neutral and unstable", "gm_sign",
                controls=["kg", "th"],
                text="Raise G past M. Below M the couple rights her, at M there is none, above M it heels her "
                     "further: to her angle of loll, or past her deck edge if G is high enough.",
                note="GZ = GM sin θ at small angles; righting moment = 11 070 t (100 m x 18 m x 6 m x 1.025) x GZ. "
                     "With G a little above M this box "
                     "lolls, and past her loll the formula no longer gives her lever: the line under the drawing "
                     "says where.",
                outcome="Tell stable, neutral and unstable equilibrium apart from the positions of G and M.",
                look=["GM changes sign as G passes M.",
                      "The righting moment becomes a capsizing moment when GM is negative."],
                section="Section 3.2: Equilibrium"),
        ])

chapter(17, V2, 4, "The metacentric radius",
        intro=["BM, the metacentric radius, comes from the wedges. Heeled through θ, a wedge of volume v moves from "
               "the high side to the low side through a distance gg1, and B moves parallel to it by "
               "BB1 = v x gg1 / V. For small angles BB1 = BM tan θ, which gives BM = I / V, where I is the second "
               "moment of the waterplane about the centreline.",
               "Breadth counts three times in I and once in V, so BM grows with the square of the breadth. "
               "The shape of the waterplane matters too: a rectangle has the largest I for its breadth."],
        points=["BB1 = v x gg1 / V.",
                "BM = I / V; for a box, I = L B³ / 12 and BM = B² / (12 d).",
                "Finer waterplane ends give a smaller BM."],
        panels=[
            Anim("anim1", "The wedges of emersion and immersion", "wedges",
                 play=("th", 0, 14, 300), back=True,
                 play_words="heels a box to 14 degrees and back",
                 text="Press Play. As the box heels, the gold wedge comes out of the water and the teal wedge goes "
                      "in; B moves parallel to the line joining their centres.",
                 note="For this box BM = 400 / 72 = 5.56 m. BB1 = v x gg1 / V runs parallel to gg1, and its part "
                      "across the ship is BM tan θ: at 14 degrees 1.385 m of BB1's 1.396 m. The wedges stay "
                      "triangles until the deck edge or the bottom's edge reaches the water, at 31 degrees.",
                 outcome="Explain how the shift of the wedges moves B, and derive BM = I / V.",
                 look=["The two wedges are always equal in volume.",
                       "B moves parallel to gg1, the line joining the wedges' centres."],
                 section="Section 4.1: The wedges", level=CM),
            Lab("lab1", "BM for different waterplanes", "wp_shapes",
                controls=["shape", "B", "d"],
                text="Choose the waterplane's shape for a wall-sided vessel 100 m long, then its breadth and draught.",
                note="Rectangle B² / (12 d); ellipse B² / (16 d); diamond B² / (24 d).",
                outcome="Work out BM from the second moment of the waterplane and the underwater volume.",
                look=["BM grows with the square of the breadth.",
                      "A deeper draught means a larger volume and a smaller BM."],
                section="Section 4.2: Second moments of waterplanes", level=CM),
        ])

chapter(18, V2, 5, "GM and the righting lever",
        intro=["At small angles of heel the righting lever is GZ = GM sin θ, and the ship's resistance to heeling, "
               "her righting moment, is W x GM sin θ. GM is therefore the measure of a ship's initial stability.",
               "A large GM makes a stiff ship, quick and violent in her roll; a small GM a tender ship, slow to "
               "roll and easily heeled. The formula holds only while B moves on its arc about M, up to about 10 "
               "to 15 degrees."],
        points=["GZ = GM sin θ at small angles.",
                "Righting moment = W x GZ.",
                "The slope of the GZ curve at the origin is GM per radian (57.3 degrees)."],
        panels=[
            Lab("lab1", "GZ = GM sin θ", "gz_small",
                controls=["gm", "th", "disp"],
                text="Change GM and the angle of heel. Z is the foot of the perpendicular from G to the line of "
                     "buoyancy through M.",
                note="GM 1.00 m at 8 degrees: GZ 0.139 m; at 12 000 t the righting moment is 1670 t m.",
                outcome="Work out the righting lever and righting moment at small angles of heel.",
                look=["GZ grows in proportion to GM.",
                      "The righting moment grows with displacement."],
                section="Section 5.1: The righting lever"),
        ])

chapter(19, V2, 6, "Free surface effect",
        intro=["Liquid in a slack tank moves to the low side when the ship heels, and its centre of gravity "
               "moves with it. The ship's G moves off the centreline, and the effect is exactly as if G had risen "
               "to a virtual position Gv on the centreline.",
               "The virtual rise GGv is the free surface moment divided by the displacement. For a rectangular "
               "tank the free surface moment is l b³ / 12 x the liquid's density; dividing the tank into n equal "
               "parts by longitudinal bulkheads divides it by n²."],
        points=["Free surface moment = l b³ / 12 x density of the liquid (t m).",
                "Virtual rise of G = free surface moment / displacement.",
                "GM fluid = GM solid - virtual rise; subdividing the tank reduces the loss by n²."],
        panels=[
            Anim("anim1", "Free surface swinging G virtually upwards", "fse",
                 play=("th", 0, 8, 300), back=True,
                 play_words="heels the ship to 8 degrees and back while the liquid runs across the tank",
                 text="Press Play. The liquid surface stays level, so the liquid's centre moves from g to g1 and "
                      "the ship's G moves to G1. The vertical through G1 always meets the centreline at Gv.",
                 note="FSM = 20 x 12³ / 12 x 1.025 = 2952 t m; GGv = 2952 / 6000 = 0.49 m, so GM fluid is 0.51 m. "
                      "l b³ / 12 holds while the surface runs from side to side of the tank, clear of its top and "
                      "bottom: in this tank, 2 m deep and half full, to 9.5 degrees.",
                 outcome="Explain why a slack tank reduces GM, as if G had risen to Gv.",
                 look=["G1 moves further across as the heel grows, but always under Gv.",
                       "GZ with the free surface is about half the GZ with the tank frozen."],
                 section="Section 6.1: Free surface effect"),
            Lab("lab1", "Free surface moment of a slack tank", "fsm",
                controls=["l", "b", "rd", "n", "W", "gm"],
                text="Change the tank's size, the liquid and the number of longitudinal divisions, and watch G "
                     "fluid rise above G solid.",
                note="A 16 m x 12 m tank of oil RD 0.95: 2189 t m; one centre bulkhead cuts it to 547 t m. The "
                     "formula is for a rectangular tank at small angles of heel, its surface running from side to "
                     "side: neither nearly empty nor nearly full.",
                outcome="Work out the free surface moment of a tank, its virtual rise of G and the GM fluid.",
                look=["The breadth counts as its cube: a wide tank is far worse than a long one.",
                      "One centreline bulkhead cuts the free surface moment to a quarter."],
                section="Section 6.2: Free surface moments"),
        ])

chapter(20, V2, 7, "List",
        intro=["A weight moved across the ship moves G off the centreline to G1, by GG1 = w x d / W. The ship "
               "heels until G1 is vertically below M, and then lies at an angle of list.",
               "From the triangle G G1 M, tan θ = GG1 / GM = w x d / (W x GM). The smaller the GM, the larger "
               "the list for the same shift."],
        points=["GG1 = w x d / W.",
                "tan list = GG1 / GM = w x d / (W x GM).",
                "A list is a heel caused by G off the centreline; the ship is in stable equilibrium."],
        panels=[
            Lab("lab1", "The list as a weight moves across", "list_shift", verdict=True,
                controls=["w", "dy", "gm"],
                text="Move a weight across the deck and change GM. She lists until G1 is under M.",
                note="100 t moved 5 m in 10 000 t, GM 0.80 m: GG1 0.050 m, tan θ 0.0625, list 3.6 degrees.",
                outcome="Work out the angle of list caused by a transverse shift of weight.",
                look=["The list grows with the shift and falls with GM.",
                      "Moving the weight back to the centreline takes the list off."],
                section="Section 7.1: List"),
            Anim("anim1", "A weight slides across the deck", "list_shift", verdict=True,
                 play=("dy", 0, 7, 300), back=True, controls=["w", "gm"],
                 play_words="slides the weight 7 m to starboard and back",
                 text="Press Play: the weight travels to starboard and back, and the list follows it.",
                 note="tan θ grows in proportion to the distance moved.",
                 outcome="Describe how the list develops as a weight is moved across the ship.",
                 look=["She lists towards the side the weight moves to.",
                       "A smaller GM makes the same movement list her further."],
                 section="Section 7.2: Shifting weight across"),
        ])

chapter(21, V2, 8, "Correcting a list",
         intro=["To bring a listed ship upright, G must be brought back over the centreline: the listing moment "
                "W x GM x tan θ must be cancelled by an equal moment the other way.",
                "Transferring ballast from the low side to the high side is the usual way: the weight to transfer is "
                "the listing moment divided by the distance between the tanks' centres. Before correcting, always "
                "make sure that the heel is a list and not a loll."],
         points=["Listing moment = W x GM x tan θ.",
                 "Ballast to transfer = listing moment / distance between the tanks.",
                 "A loll is cured by lowering G, never by transferring weight across."],
         panels=[
             Lab("lab1", "Ballast to bring her upright", "list_cure",
                 controls=["th", "dist", "gm"],
                 text="Set the list, the distance between the wing tanks' centres and GM: the readouts give the "
                      "ballast to transfer.",
                 note="12 000 t, GM 0.90 m, 5 degrees: 945 t m; with tanks 18 m apart, 52.5 t. Tanks 2 m broad "
                      "against the sides of a ship 20 m broad are at most 18 m apart. W x GM x tan θ is a "
                      "small-angle moment, good to about 15 degrees.",
                 outcome="Work out the ballast transfer that brings a listed ship upright.",
                 look=["Tanks further apart need less ballast moved.",
                       "A larger GM needs a larger transfer for the same list."],
                 section="Section 8.1: Correcting a list"),
         ])

chapter(22, V2, 9, "Heavy lifts",
         intro=["A heavy lift with the ship's own gear is most dangerous at the critical instant: when the load "
                "has just left the quay and hangs at full outreach. Its weight is then added at the derrick head, "
                "high up, which raises G and reduces GM, and it is also far out to one side, which lists the ship.",
                "Find KG at that instant by moments, with the load's weight at the height of the derrick head, then "
                "GM = KM - KG, then tan list = w x outreach / ((W + w) x GM)."],
         points=["At the critical instant the load acts at the derrick head.",
                 "KG1 = (W x KG + w x head height) / (W + w).",
                 "tan list = w x outreach / ((W + w) x GM1)."],
         panels=[
             Lab("lab1", "The critical instant of a derrick lift", "derrick", verdict=True,
                 controls=["w", "out", "h"], readouts=["kg1", "gm1", "th"],
                 text="Set the load, the outreach and the height of the derrick head. The readouts are for the "
                      "moment the load leaves the quay.",
                 note="80 t at 15 m outreach, head 24 m: KG 7.645 m, GM 0.955 m, list 7.9 degrees.",
                 outcome="Work out the GM and the list at the critical instant of a heavy lift.",
                 look=["A higher derrick head lowers GM.",
                       "The list grows with both the load and the outreach."],
                 section="Section 9.1: The critical instant", level=CM),
             Anim("anim1", "Swinging the load outboard", "derrick", verdict=True,
                  play=("out", 0, 18, 300), controls=["w"], readouts=["o", "th"],
                  play_words="swings the hanging load from the centreline to 18 m outboard",
                  text="Press Play: with the load hanging from the head, the derrick swings outboard and the list "
                       "grows with the outreach.",
                  note="The worst moment is the load at full outreach, just clear of the quay.",
                  outcome="Describe how the list changes as a hanging load is swung outboard.",
                  look=["The list grows almost in proportion to the outreach.",
                        "The ship lists towards the load."],
                  section="Section 9.2: Swinging the load", level=CM),
         ])

chapter(23, V2, 10, "Angle of loll",
         intro=["A ship with a small negative GM is unstable upright, but she does not capsize at once. As she "
                "heels, her wall-sided shape moves B out further, and at some angle GZ becomes zero again: the "
                "angle of loll. She lies there, and may flop over to the other side.",
                "For a wall-sided ship tan θ = √(2 x -GM / BM). At the angle of loll her effective GM is "
                "2 x -GM / cos θ. A loll is cured only by lowering G: fill low tanks, discharge or lower high "
                "weights, never shift weight across."],
         points=["tan loll = √(2 x -GM / BM), for a wall-sided ship.",
                 "A slack tank being filled first makes the loll worse; as it fills it eases, and pressed up it cures it.",
                 "Fill a small, subdivided, low tank on the low side first."],
         panels=[
             Lab("lab1", "Loll and its angle", "loll", verdict=True,
                 controls=["kg"],
                 text="Raise G past M. Once GM is negative she lolls to the angle where GZ (the curve on the right) "
                      "comes back to zero.",
                 note="KG 6.80 m: GM -0.244 m, tan loll = √(0.489 / 3.556) = 0.371, loll 20.3 degrees. The "
                      "wall-sided formula holds until her deck edge goes under, at 26.6 degrees.",
                 outcome="Work out the angle of loll from the negative GM and BM of a wall-sided ship.",
                 look=["The loll angle grows quickly at first as GM becomes more negative.",
                       "At the loll angle the ship has a positive GM again."],
                 section="Section 10.1: Angle of loll", level=CM),
             Anim("anim1", "Loll and its cure: pressing up a double-bottom tank", "loll_cure", verdict=True,
                  play=("p", 0, 1, 300),
                  play_words="fills the centre double-bottom tank from empty to pressed up",
                  text="Press Play. Sea water is run into the centre double-bottom tank. The moment it is slack its "
                       "free surface raises G virtually and the loll grows, from 18.3 to 23.2 degrees; as it fills, "
                       "the low weight wins back GM, and pressed up, with no free surface left, she floats upright.",
                  note="Hence a small or subdivided tank, pressed up quickly. Its free surface moment, "
                       "30 x 8³ / 12 x 1.025 = 1312 t m, holds for small heels: at her loll the surface of this tank "
                       "(8 m broad, 2 m deep) meets its bottom or its top at each filling: the real loss is less.",
                  outcome="Explain how a loll is cured by lowering G, and why a slack tank first makes it worse.",
                  look=["GM fluid falls at once as the tank turns slack, then climbs as the low weight grows.",
                        "When the tank is full the free surface vanishes and GM becomes positive."],
                  section="Section 10.2: Correcting a loll", level=CM),
         ])

chapter(24, V2, 11, "The GZ curve",
         intro=["Beyond small angles GZ is worked from the cross curves of stability, which give KN: the lever "
                "measured from the keel, K, rather than from G. Then GZ = KN - KG sin θ.",
                "Plotted against the angle of heel, the GZ curve shows the ship's whole stability: its slope at the "
                "origin (GM), the greatest lever and its angle, and the angle of vanishing stability where GZ "
                "returns to zero. Raising G takes the rise times sin θ off every ordinate."],
         points=["GZ = KN - KG sin θ.",
                 "The initial slope of the curve is GM: a tangent from the origin rises GM at 57.3 degrees.",
                 "A higher G shrinks the curve and brings the angle of vanishing stability closer."],
         panels=[
             Lab("lab1", "The GZ curve redrawn as KG moves", "gz_curve",
                 controls=["kg"], verdict=True,
                 text="Move G up and down. Every ordinate of the curve changes by the rise of G times sin θ, most "
                      "at 90 degrees.",
                 note="KG 7.40 m: GZ at 30 degrees = 4.30 - 7.40 x 0.5 = 0.60 m.",
                 outcome="Draw the GZ curve from KN values and KG, and read its main features.",
                 look=["The curve's start follows the dashed GM tangent.",
                       "Raising G lowers the maximum and the angle of vanishing stability."],
                 section="Section 11.1: The curve of statical stability"),
             Anim("anim1", "Building the curve angle by angle", "gz_build",
                  play=("th", 0, 90, 300), controls=["kg"],
                  play_words="heels the ship from upright to 90 degrees, plotting GZ as it goes",
                  text="Press Play. At each angle KN is read and KG sin θ taken off it; the remainder, GZ, is "
                       "plotted.",
                  note="KN is measured from K to the line of buoyancy; the foot of the perpendicular from G lies "
                       "KG sin θ along it from K, and the rest of KN is GZ.",
                  outcome="Explain how each ordinate of the GZ curve comes from KN and KG sin θ.",
                  look=["KG sin θ grows all the way to 90 degrees.",
                        "GZ is largest where KN grows just as fast as KG sin θ; beyond it KN falls behind."],
                  section="Section 11.2: From KN to GZ"),
         ])

chapter(25, V2, 12, "The wall-sided formula",
         intro=["For a ship whose sides are vertical where the water meets them, B's movement can be worked "
                "exactly, and GZ = sin θ (GM + BM tan² θ / 2). At small angles the second term is tiny and "
                "the formula becomes GM sin θ.",
                "The formula holds until the deck edge goes under or the bilge comes out, commonly up to about "
                "25 degrees. It shows why a ship with a small negative GM finds a loll: the BM term grows with "
                "tan² θ until it balances the negative GM."],
         points=["GZ = sin θ (GM + BM tan² θ / 2), while wall-sided.",
                 "At small angles this is GM sin θ.",
                 "Setting GZ = 0 with negative GM gives the angle of loll."],
         panels=[
             Lab("lab1", "Wall-sided GZ against GM sin θ", "wallsided",
                 controls=["gm", "bm", "th"],
                 text="Change GM, BM and the angle. The two curves agree at small angles and part company beyond.",
                 note="GM 0.40 m, BM 4.0 m, 15 degrees: GM sin θ 0.104 m, wall-sided 0.141 m.",
                 outcome="Use the wall-sided formula and say when GM sin θ is good enough.",
                 look=["The curves part faster when BM is large.",
                       "With negative GM the wall-sided curve crosses zero at the loll angle."],
                 section="Section 12.1: The wall-sided formula", level=CM),
         ])

chapter(26, V2, 13, "Cross curves of stability",
         intro=["Cross curves give KN for a range of displacements, one curve for each angle of heel, worked by "
                "the builder for an assumed G at the keel. To use them, read up from the ship's displacement to "
                "each curve; then GZ = KN - KG sin θ for each angle.",
                "Reading the curves at the right displacement matters: at large angles KN falls as the ship loads "
                "deeper and loses freeboard."],
         points=["Read KN at the ship's displacement for each angle.",
                 "GZ = KN - KG sin θ.",
                 "KN at large angles falls as displacement rises."],
         panels=[
             Lab("lab1", "Reading KN at a displacement", "cross_curves",
                 controls=["disp", "kg"],
                 text="Move the displacement line along the cross curves and read KN at each angle.",
                 note="At 10 500 t KN at 30 degrees is 4.35 m; with KG 7.40 m GZ at 30 degrees is 0.65 m.",
                 outcome="Read KN from cross curves at a given displacement and work GZ from it.",
                 look=["The large-angle curves fall to the right.",
                       "A higher KG lowers GZ at 60 degrees more than at 30 degrees."],
                 section="Section 13.1: Using the cross curves"),
         ])

chapter(27, V2, 14, "Intact stability criteria",
         intro=["A loading condition is checked against the intact stability criteria: minimum areas under the GZ "
                "curve up to 30 and 40 degrees and between them, a minimum GZ at 30 degrees or more, the greatest "
                "GZ at 25 degrees or more, and a minimum initial GM.",
                "The areas are worked by Simpson's rules, with the common interval in degrees divided by 57.3 to give "
                "metre radians."],
         points=["Area 0 to 30 degrees at least 0.055 m rad; 0 to 40 at least 0.090; 30 to 40 at least 0.030.",
                 "GZ at least 0.20 m at an angle of 30 degrees or more; its maximum at 25 degrees or more.",
                 "Initial GM at least 0.15 m."],
         panels=[
             Lab("lab1", "Checking a condition against the criteria", "criteria",
                 controls=["kg"], verdict=True,
                 text="Raise G until the condition fails. The shaded areas are those the criteria measure.",
                 note="Area = (h / 3) x (sum of products) / 57.3 with h = 5 degrees.",
                 outcome="Work the areas under a GZ curve by Simpson's rules and check a condition against the "
                         "intact stability criteria.",
                 look=["On this ship the GM criterion fails first, at KG 8.06 m; the areas up to 30 and up to 40 "
                       "degrees follow within a few centimetres of KG.",
                       "The 30 to 40 degree area never fails on this slider, nor do the GZ of 0.20 m at 30 degrees "
                       "or more and the angle of greatest GZ."],
                 section="Section 14.1: The criteria", level=CM),
         ])

chapter(28, V2, 15, "The inclining experiment",
         intro=["The KG of the light ship is found by experiment. A known weight is moved a known distance across "
                "the deck, and the heel it causes is measured with long pendulums: tan θ is the deflection along a "
                "batten divided by the pendulum's length.",
                "Then GM = w x d / (W x tan θ), and KG = KM - GM, with KM from the hydrostatics at the experiment's "
                "draught. Slack tanks, loose gear and people moving about spoil the result."],
         points=["tan θ = deflection / pendulum length.",
                 "GM = w x d / (W x tan θ).",
                 "KG = KM - GM, corrected afterwards to the light ship."],
         panels=[
             Lab("lab1", "GM from the pendulum", "inclining",
                 controls=["w", "dist", "tgm", "lp"],
                 text="Choose the test weight and its shift and the pendulum's length, and set the ship's true GM: "
                      "read the deflection off the batten and work GM back from it, as the experiment does.",
                 note="20 t moved 10 m, 15 cm on an 8 m pendulum: tan θ 0.01875, GM 2.370 m, KG 4.830 m.",
                 outcome="Work out GM and KG from the results of an inclining experiment.",
                 look=["A larger deflection for the same weight means a smaller GM.",
                       "A longer pendulum gives a larger, easier reading for the same heel."],
                 section="Section 15.1: The inclining experiment", level=CM),
         ])
