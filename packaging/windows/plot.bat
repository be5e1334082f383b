@echo off
rem Drop a table on this file: a table of gnuplot, numpy, a spreadsheet (CSV or
rem Unicode text) or Advanced Grapher. tablesift writes the point table
rem NAME.points.txt beside it and says what it read; plotwright writes the
rem AutoCAD script NAME.scr. The window stays open to show what they said.
setlocal
set "tools=%~dp0"
set "points=%~dpn1.points.txt"
set "script=%~dpn1.scr"
"%tools%tablesift.exe" "if=%~1" "of=%points%"
if errorlevel 1 goto failed
rem plotwright waits for a key itself when it fails.
"%tools%plotwright.exe" "if=%points%" "of=%script%" dx=1 dy=0.5 pn=y xl=x "yl=f(x)"
if errorlevel 1 exit /b 1
pause
exit /b 0
:failed
pause
exit /b 1
