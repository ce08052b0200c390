// Installs the Easier reading style sheet, or refreshes its text when it is
// already there. The program calls this function with the sheet as a string
// literal.
(function (css) {
    var sheet = document.getElementById("__reading_css");
    if (!sheet) {
        sheet = document.createElement("style");
        sheet.id = "__reading_css";
        (document.head || document.documentElement).appendChild(sheet);
    }
    sheet.textContent = css;
    document.documentElement.setAttribute("data-easier-reading", "on");
    return true;
})
