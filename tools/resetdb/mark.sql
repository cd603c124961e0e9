INSERT IGNORE INTO db (dbID, norvel, ver) VALUES (1, 'Norvel!', 1.0);
