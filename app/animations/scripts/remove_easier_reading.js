// Takes the Easier reading style sheet out of the page.
(function () {
    var sheet = document.getElementById("__reading_css");
    if (sheet && sheet.parentNode) {
        sheet.parentNode.removeChild(sheet);
    }
    document.documentElement.removeAttribute("data-easier-reading");
    return true;
})();
