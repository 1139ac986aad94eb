# cmake -DIN=index.html -DOUT=<the site's index.html> -DVERSION=x.y.z -P StampPage.cmake: the page
# as the site serves it, naming its version in a <meta name="generator"> right after <head>.
file(READ ${IN} page)
string(FIND "${page}" "<head>\n" at)
if(at LESS 0)
    message(FATAL_ERROR "${IN} has no line <head>")
endif()
string(REPLACE "<head>\n" "<head>\n<meta name=\"generator\" content=\"Ravinelle ${VERSION}\">\n" page "${page}")
file(WRITE ${OUT} "${page}")
