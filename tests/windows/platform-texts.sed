# The system's own error texts where Windows words them otherwise than Linux (the C library of
# Windows names the same errno values): each line turns the Windows text into the Linux one.
# The separator in a name the program joins itself (DIR\1.txt of a split).
s|^\(prelvan-cli: cannot write file [^:]*\)\\\([0-9]*\.txt:\)|\1/\2|
# A port that is not there: Wine's text, and Windows' own.
s|^\(prelvan-cli: cannot open port .*\) (File not found)$|\1 (No such file or directory)|
s|^\(prelvan-cli: cannot open port .*\) (The system cannot find the file specified)$|\1 (No such file or directory)|
