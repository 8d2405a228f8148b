# BuildStamp.cmake: the date and time libnorvale's Info reports.
#
# norvale_build_stamp(<date-var> <time-var>) sets <date-var> to MM-DD-YYYY and
# <time-var> to HH:MM:SS, in UTC.  string(TIMESTAMP) takes SOURCE_DATE_EPOCH
# from the environment when it is set, so a reproducible build reports the
# time of its sources instead of the clock.  Both come from one reading, so a
# build at midnight cannot pair one day's date with the next day's time.
function(norvale_build_stamp date_var time_var)
  string(TIMESTAMP stamp "%m-%d-%Y %H:%M:%S" UTC)
  string(SUBSTRING "${stamp}" 0 10 date)
  string(SUBSTRING "${stamp}" 11 8 time)
  set(${date_var} "${date}" PARENT_SCOPE)
  set(${time_var} "${time}" PARENT_SCOPE)
endfunction()
