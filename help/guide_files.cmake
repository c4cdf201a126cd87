# The pages of the user's guide, for korvane.chm and for the Qt window's built-in guide.
set(KORVANE_GUIDE_FILES
    index.html getting-started.html window.html print-modes.html code-pages.html korvane-print.html korvane-watch.html
    cups-raw-queue.html pdf.html server.html messages.html about.html style.css korvane.hhc korvane.hhk)
