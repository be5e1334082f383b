@echo off
rem Drop a table on this file: any table that tablesift reads, from gnuplot,
rem numpy, a spreadsheet (CSV or Unicode text), Advanced Grapher, or a point
rem table. tablesift writes the point table NAME.points.txt beside it and says
rem what it read; plotwright writes the AutoCAD script NAME.scr, with tick
rem steps it chooses for the reader (auto=xy) and their numbers. With dxf or
rem svg after the table (plot.bat TABLE dxf, what plotdxf.bat does) it writes
rem the DXF drawing NAME.dxf or the SVG picture NAME.svg instead. Further
rem options follow, each in quotes, since cmd cuts a word at "=":
rem plot.bat TABLE "dx=2" "yl=U in V". They come before the ones of this
rem file, and the first of an option counts. The window stays open to show
rem what the programs said.
setlocal
set "tools=%~dp0"
set "format=scr"
set "points=%~dpn1.points.txt"
set "table=%~1"
set "name=%~dpn1"
set options=
:options
shift
if "%~1"=="" goto convert
if /i "%~1"=="scr" (set "format=scr" & goto options)
if /i "%~1"=="dxf" (set "format=dxf" & goto options)
if /i "%~1"=="svg" (set "format=svg" & goto options)
echo %1| find "=" >nul
if errorlevel 1 goto unquoted
set options=%options% %1
goto options
:unquoted
echo plot.bat: %1 is no option; give each option in quotes, as "dx=2"
goto failed
:convert
set "output=%name%.%format%"
"%tools%tablesift.exe" "if=%table%" "of=%points%"
if errorlevel 1 goto failed
rem plotwright waits for a key itself when it fails.
"%tools%plotwright.exe" "if=%points%" %options% "of=%output%" "fmt=%format%" auto=xy pn=y xl=x "yl=f(x)"
if errorlevel 1 exit /b 1
pause
exit /b 0
:failed
pause
exit /b 1
