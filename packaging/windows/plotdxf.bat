@echo off
rem Drop a table on this file: it does what plot.bat does, but writes the DXF
rem drawing NAME.dxf, which AutoCAD opens (OPEN, file type DXF) and so does
rem every other CAD program. Several tables dropped at once make one drawing.
call "%~dp0plot.bat" %* dxf
exit /b %errorlevel%
