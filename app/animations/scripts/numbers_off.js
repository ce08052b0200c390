// Switches Numbers with units off and gives every readout its own number.
(function () {
    window.__unitsOn = false;
    if (window.__unitsInstalled && typeof window.__applyUnits === "function") {
        window.__applyUnits();
    }
    return true;
})();
