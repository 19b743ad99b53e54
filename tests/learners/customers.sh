printf '%s\n' 1000 Morvandel "11 Route du fdp" 10 88 1001 Mor "11 Route du fdp" 0 88
