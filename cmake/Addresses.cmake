# Where the program lives on the web and who maintains its package. The
# project has no home page, bug tracker or published screenshot yet, so by
# default there is none: the metainfo then leaves out its <url> and
# <screenshots> elements and the Debian package its Homepage field. A build
# that has real ones sets them, e.g.
#   cmake -DBUTTERFLY_HOMEPAGE_URL=https://... -DBUTTERFLY_MAINTAINER="Name <address>"
# Each file that needs the addresses includes this one; it only reads the
# cache and sets variables, so including it again changes nothing.

set(BUTTERFLY_HOMEPAGE_URL "" CACHE STRING
    "The program's home page (https://...); empty for none")
set(BUTTERFLY_BUGTRACKER_URL "" CACHE STRING
    "Where the program's bugs are reported (https://...); empty for none")
set(BUTTERFLY_SCREENSHOT_URL "" CACHE STRING
    "A PNG of the window on the web, for software centres (https://...); empty for none")
set(BUTTERFLY_MAINTAINER "The Анимация developers" CACHE STRING
    "The package's maintainer: a name, or \"Name <e-mail address>\"")

foreach(kind HOMEPAGE BUGTRACKER SCREENSHOT)
    set(url "${BUTTERFLY_${kind}_URL}")
    if(NOT url STREQUAL "" AND NOT url MATCHES "^https?://[^ \t\"<>]+$")
        message(FATAL_ERROR "BUTTERFLY_${kind}_URL is not an http(s) address: '${url}'")
    endif()
endforeach()

# Debian's Maintainer field and changelog trailer must hold an e-mail address
# (lintian: malformed-contact, an error). A maintainer given without one gets
# an address in the .invalid domain, which RFC 2606 reserves for names that
# can never resolve: it says there is no mailbox and reaches nobody.
if(BUTTERFLY_MAINTAINER MATCHES "^([^<>@]*[^<>@ ]) *<([^<>@ ]+@[^<>@ ]+)>$")
    set(BUTTERFLY_MAINTAINER_NAME "${CMAKE_MATCH_1}")
    set(BUTTERFLY_MAINTAINER_ADDRESS "${CMAKE_MATCH_2}")
elseif(BUTTERFLY_MAINTAINER MATCHES "^[^<>@ ]([^<>@]*[^<>@ ])?$")
    set(BUTTERFLY_MAINTAINER_NAME "${BUTTERFLY_MAINTAINER}")
    set(BUTTERFLY_MAINTAINER_ADDRESS "")
else()
    message(FATAL_ERROR "BUTTERFLY_MAINTAINER is neither a name nor "
                        "\"Name <e-mail address>\": '${BUTTERFLY_MAINTAINER}'")
endif()
if(BUTTERFLY_MAINTAINER_ADDRESS STREQUAL "")
    set(BUTTERFLY_DEBIAN_MAINTAINER "${BUTTERFLY_MAINTAINER_NAME} <no-mailbox@butterfly.invalid>")
else()
    set(BUTTERFLY_DEBIAN_MAINTAINER "${BUTTERFLY_MAINTAINER_NAME} <${BUTTERFLY_MAINTAINER_ADDRESS}>")
endif()
